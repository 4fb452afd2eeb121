#pragma once

#include <QColor>

class QLabel;
class QWidget;

/// A label that shows one Material Icons glyph at `size` pixels and takes
/// no more room than that: the icon beside a line of text or over a message.
QLabel *iconLabel(char32_t glyph, const QColor &color, int size, QWidget *parent);
