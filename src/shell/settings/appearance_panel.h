#pragma once

#include <QList>
#include <QWidget>

class BillPrintoutProvider;
class QGridLayout;
class TapCard;
class ThemeProvider;
class ToggleSwitch;
class WriteSender;

/// The "Appearance" page of the settings: the light and dark cards, the
/// "Dark Mode" switch, the five invoice design cards and the bill print-out
/// (A4 invoice or a roll receipt). Each is read from its holder and follows
/// every change of it.
class AppearancePanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppearancePanel)

public:
    AppearancePanel(ThemeProvider &theme, BillPrintoutProvider &printout, QWidget *parent = nullptr);
    ~AppearancePanel() override;

    /// 3 cards a row from 560 pixels, else 2.
    static int designColumns(int width);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _refreshTheme();
    void _refreshDesigns();
    void _layoutDesigns();
    void _refreshPrintout();

    ThemeProvider &_theme;
    WriteSender *_designSender = nullptr;
    BillPrintoutProvider &_printout;
    QList<TapCard *> _printoutCards;
    TapCard *_light = nullptr;
    TapCard *_dark = nullptr;
    ToggleSwitch *_darkSwitch = nullptr;
    QWidget *_designArea = nullptr;
    QGridLayout *_designGrid = nullptr;
    QList<TapCard *> _designCards;
    int _designColumnsShown = 0;
};
