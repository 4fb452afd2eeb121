#include "widest_text.h"

#include <QFontMetrics>
#include <QSet>

#include <algorithm>
#include <cmath>

WidestText::WidestText(const QFont &font)
    : _font(font)
    , _metrics(font)
{
    std::fill(std::begin(_latin), std::end(_latin), -1.0);
}

double WidestText::_bound(const QString &text)
{
    double sum = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // A tab reaches to a stop, wider than its own advance.
        if (u < 0x20)
            return -1;
        if (u < 256) {
            double &advance = _latin[u];
            if (advance < 0)
                advance = _metrics.horizontalAdvance(c);
            sum += advance;
            continue;
        }
        // Marks and joined scripts change the letters around them; a
        // surrogate is half a character.
        if (c.isSurrogate() || c.isMark() || c.script() > QChar::Script_Greek)
            return -1;
        auto known = _others.constFind(u);
        if (known == _others.constEnd())
            known = _others.insert(u, _metrics.horizontalAdvance(c));
        sum += *known;
    }
    return sum;
}

void WidestText::add(const QString &text)
{
    if (text.isEmpty())
        return;
    const double bound = _bound(text);
    if (bound < 0) {
        ++_measured;
        _widest = std::max(_widest, QFontMetrics(_font).horizontalAdvance(text));
        return;
    }
    // horizontalAdvance rounds the laid-out width: a text whose rounded bound
    // is no more than the widest measured cannot be wider.
    if (std::lround(bound) <= _widest)
        return;
    _candidates.push_back({ bound, text });
}

int WidestText::width()
{
    if (_candidates.empty())
        return _widest;
    const auto lower = [](const Candidate &a, const Candidate &b) { return a.bound < b.bound; };
    std::make_heap(_candidates.begin(), _candidates.end(), lower);
    const QFontMetrics metrics(_font);
    QSet<QString> measured;
    while (!_candidates.empty() && std::lround(_candidates.front().bound) > _widest) {
        std::pop_heap(_candidates.begin(), _candidates.end(), lower);
        Candidate c = std::move(_candidates.back());
        _candidates.pop_back();
        // The same text comes from many rows: measured once.
        if (measured.contains(c.text))
            continue;
        ++_measured;
        _widest = std::max(_widest, metrics.horizontalAdvance(c.text));
        measured.insert(std::move(c.text));
    }
    _candidates.clear();
    return _widest;
}
