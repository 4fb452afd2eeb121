#pragma once

#include "settings_category.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class TapCard;

/// Section 7: the settings categories beside the chosen one's page from 720
/// pixels of width, one of the two below. "Logout" is never selected: it
/// asks first, then ends the session.
class SettingsSection final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsSection)

public:
    static constexpr int twoPaneWidth = 720;

    explicit SettingsSection(QWidget *parent = nullptr);
    ~SettingsSection() override;

    std::optional<SettingsCategory> selected() const { return _selected; }
    /// Selects a category as a tap on its card does ("Logout" asks instead).
    void tap(SettingsCategory category);
    bool isTwoPane() const { return _twoPane; }
    QWidget *detail() const { return _detail; }
    /// The open logout question, if any.
    QDialog *logoutDialog() const { return _logoutDialog; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void _select(std::optional<SettingsCategory> category);
    void _askLogout();
    void _applyLayout();
    void _markCards();
    QWidget *_makeDetail(SettingsCategory category);

    std::optional<SettingsCategory> _selected = SettingsCategory::about;
    bool _twoPane = true;
    bool _pulled = false;
    QWidget *_list = nullptr;
    QWidget *_divider = nullptr;
    QWidget *_detailHost = nullptr;
    QWidget *_backBar = nullptr;
    QLabel *_backTitle = nullptr;
    QPointer<QWidget> _detail;
    QList<std::pair<SettingsCategory, TapCard *>> _cards;
    QPointer<QDialog> _logoutDialog;
};
