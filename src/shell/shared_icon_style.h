#pragma once

#include <QProxyStyle>

/// The application's style: the platform's own, except that the icons it
/// makes afresh at every call (a line edit's clear button is one) are made
/// once for the run. Qt's pixmap cache keeps each icon's drawn pictures under
/// that icon's own key, so a fresh icon in every view opened kept adding
/// copies of the same picture for as long as the window stayed open.
class SharedIconStyle final : public QProxyStyle
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SharedIconStyle)

public:
    /// Makes it the running application's style once; a program without
    /// widgets gets none.
    static void install();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
        const QWidget *widget = nullptr) const override;

private:
    SharedIconStyle() = default;
};
