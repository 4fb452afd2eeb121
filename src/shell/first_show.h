#pragma once

#include <QEvent>
#include <QObject>

#include <functional>

class QWidget;

/// A view's start-up work (lists to load, a handler to register), run once
/// on the pass of the event loop after the view is first shown: a view built
/// ahead of its use asks the backend only when it is seen. Lives as long as
/// the view.
class FirstShow final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FirstShow)

public:
    /// `after` QEvent::Paint runs it after the view's first frame instead.
    FirstShow(QWidget *view, std::function<void()> start, QEvent::Type after = QEvent::Show);
    ~FirstShow() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *_view;
    std::function<void()> _start;
    QEvent::Type _after;
};
