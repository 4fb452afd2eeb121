#pragma once

#include <QDialog>
#include <QPointer>

class BusySpinner;
class LinkScanListModel;
class MobileLinkProvider;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableView;
class QrCodeWidget;

/// Shows the phone link: a spinner while a link is being opened, the error
/// with "Retry", or the QR code and short code for the phone with the scans
/// received so far. Closing it leaves the link open; "Disconnect" ends it.
class ConnectMobileDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConnectMobileDialog)

public:
    explicit ConnectMobileDialog(MobileLinkProvider &provider, QWidget *parent = nullptr);
    ~ConnectMobileDialog() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void _refresh();
    void _startIfIdle();
    void _disconnect();

    QPointer<MobileLinkProvider> _provider;
    bool _startChecked = false;
    /// While the disconnect runs the link reads "idle"; no new link is opened then.
    bool _disconnecting = false;

    QStackedWidget *_pages = nullptr;
    BusySpinner *_spinner = nullptr;
    QLabel *_errorText = nullptr;
    QPushButton *_retry = nullptr;
    QLabel *_statusPill = nullptr;
    QrCodeWidget *_qr = nullptr;
    QLabel *_code = nullptr;
    QLabel *_scansHeading = nullptr;
    QTableView *_scanList = nullptr;
    LinkScanListModel *_scanModel = nullptr;
    QPushButton *_close = nullptr;
    QPushButton *_disconnectButton = nullptr;
};

/// Opens the dialog as a modal window over `parent` and returns at once.
ConnectMobileDialog *showConnectMobileDialog(QWidget *parent, MobileLinkProvider &provider);
