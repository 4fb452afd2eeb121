#pragma once

#include <QList>
#include <QWidget>

class QGridLayout;
class TapCard;
class ThemeProvider;
class ToggleSwitch;
class WriteSender;

/// The "Appearance" page of the settings: the light and dark cards, the
/// "Dark Mode" switch, and the five invoice design cards. The theme and the
/// design are read from their holders and follow every change of them.
class AppearancePanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppearancePanel)

public:
    explicit AppearancePanel(ThemeProvider &theme, QWidget *parent = nullptr);
    ~AppearancePanel() override;

    /// 3 cards a row from 560 pixels, else 2.
    static int designColumns(int width);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _refreshTheme();
    void _refreshDesigns();
    void _layoutDesigns();

    ThemeProvider &_theme;
    WriteSender *_designSender = nullptr;
    TapCard *_light = nullptr;
    TapCard *_dark = nullptr;
    ToggleSwitch *_darkSwitch = nullptr;
    QWidget *_designArea = nullptr;
    QGridLayout *_designGrid = nullptr;
    QList<TapCard *> _designCards;
    int _designColumnsShown = 0;
};
