#include "paged_text_layout.h"

#include <algorithm>

namespace Paged {

QString plainLines(QString text)
{
    text.remove(QLatin1Char('\r'));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

LaidText layOutText(const QString &text, const QFont &font, QPaintDevice *device, const TextStyle &style,
    std::optional<double> width)
{
    LaidText out;
    out.layout = std::make_unique<QTextLayout>(plainLines(text), font, device);
    QTextOption option(style.alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(style.wrap && width ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    out.layout->setTextOption(option);
    out.lineFactor = style.lineSpacing > 0 ? style.lineSpacing : 1.0;
    out.layout->beginLayout();
    double y = 0;
    while (true) {
        QTextLine line = out.layout->createLine();
        if (!line.isValid())
            break;
        // A line is only laid out once it has a width.
        line.setLineWidth(width ? std::max(1.0, *width) : 1e6);
        line.setPosition(QPointF(0, y));
        out.width = std::max(out.width, line.naturalTextWidth());
        y += line.height() * out.lineFactor;
    }
    out.layout->endLayout();
    out.height = y;
    return out;
}

} // namespace Paged
