#pragma once

#include <QObject>
#include <QString>

#include "retry_bar.h"

class QWidget;

/// What a search-as-you-type list shows when its search failed: "Search
/// failed — <words>" and Retry where the suggestions would be, so that a
/// failed search never reads as "no matches". While it shows, Enter in the
/// field asks again; typing in the field hides it, since the new text starts
/// a new search.
///
/// The bar is a `RetryBar` named `name`, a child of `barParent`; the owner
/// places it in its layout under the field and reruns its search on
/// `retryRequested`.
class SearchFailure final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchFailure)

public:
    SearchFailure(QWidget *field, const QString &name, QWidget *barParent);
    ~SearchFailure() override;

    RetryBar *bar() const { return _bar; }
    /// Shows the failure in the search's own words; blank words say there were none.
    void show(const QString &words);
    void clear();
    bool isShown() const { return _shown; }

    /// "Search failed — <words>".
    static QString text(const QString &words);

signals:
    void retryRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *_field = nullptr;
    RetryBar *_bar = nullptr;
    bool _shown = false;
};
