#pragma once

#include <QIdentityProxyModel>
#include <QSet>

/// A caller's model as a FullWidthTable shows it while the table's own
/// search is empty: every row as it is, headings aligned by the table's
/// right-aligned columns. A layout change of the model reaches the view as
/// it is, without the row mapping a filter proxy builds again for it.
class FullWidthTableHeadings final : public QIdentityProxyModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FullWidthTableHeadings)

public:
    explicit FullWidthTableHeadings(QObject *parent = nullptr);
    ~FullWidthTableHeadings() override;

    void setRightAligned(const QSet<int> &columns);
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QSet<int> _rightAligned;
};
