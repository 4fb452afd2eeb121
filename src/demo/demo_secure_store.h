#pragma once

#include "secure_store.h"

#include <QHash>

/// The demo's session store: held in memory for the run, so a demo login
/// never meets the user's real session in the keychain.
class DemoSecureStore final : public SecureStore
{
public:
    Future<std::optional<QString>> read(const QString &key) override;
    Future<Done> write(const QString &key, const QString &value) override;
    Future<Done> remove(const QString &key) override;
    Future<Done> removeAll() override;
    bool answersAtOnce() const override { return true; }

private:
    QHash<QString, QString> _values;
};
