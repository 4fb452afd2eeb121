#pragma once

#include <QAbstractButton>

/// One report of the section's list: its icon in a tinted square, title and
/// subtitle, an optional red count badge and a chevron. Up and Down move to
/// the neighbouring card; Enter, Return and Space pick it.
class ReportListCard final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportListCard)

public:
    ReportListCard(const QString &title, const QString &subtitle, char32_t glyph, QWidget *parent = nullptr);
    ~ReportListCard() override;

    void setSelected(bool selected);
    bool isSelected() const { return _selected; }
    /// Shown only when at least 1.
    void setBadge(int count);
    int badge() const { return _badge; }
    QString title() const { return _title; }

    QSize sizeHint() const override;
    /// Taller by a line when the subtitle wraps in a narrow list.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QFont _titleFont() const;
    QFont _subtitleFont() const;
    /// What the texts have across, at `width`, beside the icon, the badge and the chevron.
    double _textWidth(double width) const;
    /// The subtitle's height wrapped to `textWidth`.
    double _subtitleHeight(double textWidth) const;

    void _updateAccessibleName();

    QString _title;
    QString _subtitle;
    char32_t _glyph;
    bool _selected = false;
    int _badge = 0;
};
