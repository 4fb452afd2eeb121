#include "screenshot_long_lines.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTextStream>

namespace
{

/// Notes whether a dialog of one class was shown.
class ShownDialogWatch final : public QObject
{
public:
    explicit ShownDialogWatch(const char *className) : _className(className) { qApp->installEventFilter(this); }
    ~ShownDialogWatch() override { qApp->removeEventFilter(this); }

    bool seen() const { return _seen; }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QDialog *>(watched) && watched->inherits(_className))
            _seen = true;
        return false;
    }

private:
    const char *_className;
    bool _seen = false;
};

} // namespace

QImage Screenshots::showingDialog(const char *className, const std::function<QImage()> &render)
{
    ShownDialogWatch watch(className);
    // A dialog holding a list is walked by Tab as well, every stop in sight.
    QImage image = walkingFocus(className, render);
    if (!watch.seen()) {
        QTextStream(stderr) << "the scene never showed a " << className << "\n";
        return {};
    }
    return image;
}
