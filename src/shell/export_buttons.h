#pragma once

#include "export_table.h"

#include <QWidget>

#include <functional>

class QPushButton;

/// The "Print" and "CSV" outlined buttons that report panels place above
/// their tables. `tableBuilder` is called at each press, so the export
/// always holds what the screen shows at that moment.
class ExportButtons final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExportButtons)

public:
    using TableBuilder = std::function<ExportTable()>;

    explicit ExportButtons(TableBuilder tableBuilder, QWidget *parent = nullptr);
    ~ExportButtons() override;

    QPushButton *printButton() const { return _print; }
    QPushButton *csvButton() const { return _csv; }

private:
    TableBuilder _tableBuilder;
    QPushButton *_print = nullptr;
    QPushButton *_csv = nullptr;
};
