#pragma once

#include <QHash>
#include <QPalette>
#include <QProxyStyle>

#include <array>

/// The application's style: the platform's own, except that what it would
/// keep a fresh copy of for every widget is kept once for the run.
///
/// Icons it makes afresh at every call (a line edit's clear button is one)
/// are made once: Qt's pixmap cache keeps each icon's drawn pictures under
/// that icon's own key, so a fresh icon in every view opened kept adding
/// copies of the same picture for as long as the window stayed open.
///
/// Palettes, likewise: the style caches the pictures of buttons, arrows and
/// drop-downs under the key of the palette they were drawn with, and under
/// the style sheet every widget carries a palette of its own. Each view
/// opened added pictures under keys that died with its widgets and were
/// never found again. Every palette of the same colours is handed to the
/// base style as one palette, so two widgets of the same look share their
/// pictures, and what is drawn does not change.
class SharedIconStyle final : public QProxyStyle
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SharedIconStyle)

public:
    /// Makes it the running application's style once; a program without
    /// widgets gets none.
    static void install();

    /// Over `base` (taken over), or the platform's style when none.
    explicit SharedIconStyle(QStyle *base = nullptr);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
        const QWidget *widget = nullptr) const override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;

    /// The one palette of `palette`'s colours (its colour group kept), or
    /// `palette` itself when a brush is more than a plain colour.
    QPalette sharedPalette(const QPalette &palette) const;

private:
    struct Colours
    {
        std::array<QRgb, int(QPalette::NColorGroups) * int(QPalette::NColorRoles)> rgba{};
        bool operator==(const Colours &) const = default;
    };
    friend size_t qHash(const Colours &colours, size_t seed) noexcept
    {
        return qHashBits(colours.rgba.data(), sizeof(colours.rgba), seed);
    }

    mutable QHash<Colours, QPalette> _palettes;
};
