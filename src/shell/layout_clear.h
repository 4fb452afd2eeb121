#pragma once

class QLayout;

/// Empties `layout` of its items but the last `keepLast` (a closing
/// stretch, say), for views that make
/// their buttons and chips anew at each redraw. A redraw may run inside one
/// of those widgets' own click, key or menu handling, where deleting it at
/// once pulls the widget from under Qt: each widget is hidden and unnamed
/// now (so a look-up by name finds its successor) and deleted once the
/// event loop turns.
void clearLayoutLater(QLayout *layout, int keepLast = 0);
