#include "sales_section.h"
#include "app_theme.h"
#include "formats.h"

#include "counter/sale_editor.h"
#include "history/sale_history_panel.h"

#include "busy_spinner.h"
#include "divider_line.h"
#include "material_icons.h"
#include "section_focus.h"
#include "section_keys.h"
#include "section_tab.h"
#include "tab_chain.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

SalesSection::SalesSection(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("salesSection"));
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QHBoxLayout();
    bar->setContentsMargins(12, 6, 12, 6);
    _newSaleTab = SectionTab::create(QStringLiteral("New Sale"), MaterialIcons::Glyph::pointOfSale,
        QStringLiteral("tabNewSale"), Qt::StrongFocus, this);
    _historyTab = SectionTab::create(QStringLiteral("History"), MaterialIcons::Glyph::receiptLong,
        QStringLiteral("tabHistory"), Qt::StrongFocus, this);
    _newSaleTab->setAccessibleName(QStringLiteral("New Sale"));
    _historyTab->setAccessibleName(QStringLiteral("History"));
    _newSaleTab->setToolTip(QStringLiteral("New Sale (Alt+1)"));
    _historyTab->setToolTip(QStringLiteral("History (Alt+2)"));
    // One group, so a pill ticked by any means (a click, Space, the
    // accessibility interface) unticks the other and switches the tab.
    _tabs = new QButtonGroup(this);
    _tabs->setExclusive(true);
    _tabs->addButton(_newSaleTab, 0);
    _tabs->addButton(_historyTab, 1);
    connect(_tabs, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked && id != _tab)
            setTab(id);
    });
    bar->addWidget(_newSaleTab);
    bar->addWidget(_historyTab);
    bar->addStretch(1);

    _actions = new QWidget(this);
    auto *actions = new QHBoxLayout(_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    _count = new QLabel(_actions);
    _count->setObjectName(QStringLiteral("saleCountLabel"));
    _count->setTextFormat(Qt::PlainText);
    actions->addWidget(_count);
    _add = new QPushButton(QStringLiteral("Add"), _actions);
    _add->setProperty("variant", QStringLiteral("outlined"));
    _add->setIcon(MaterialIcons::icon(MaterialIcons::Glyph::add, AppTheme::current().primary, 18));
    _add->setObjectName(QStringLiteral("addRowButton"));
    _add->setToolTip(QStringLiteral("Add a row (Ctrl+N or Insert)"));
    actions->addWidget(_add);
    _save = new QPushButton(_actions);
    _save->setObjectName(QStringLiteral("saveButton"));
    _save->setToolTip(QStringLiteral("Save and print the sale (F9)"));
    auto *saveLayout = new QHBoxLayout(_save);
    saveLayout->setContentsMargins(8, 0, 0, 0);
    _spinner = new BusySpinner(_save);
    _spinner->setObjectName(QStringLiteral("saveSpinner"));
    _spinner->setColor(Qt::white);
    _spinner->setDiameter(14, 2);
    _spinner->hide();
    saveLayout->addWidget(_spinner);
    saveLayout->addStretch(1);
    actions->addWidget(_save);
    bar->addWidget(_actions);
    layout->addLayout(bar);

    layout->addWidget(DividerLine::create(this));

    _stack = new QStackedWidget(this);
    _stack->setObjectName(QStringLiteral("salesStack"));
    _editor = new SaleEditor(_stack);
    _stack->addWidget(_editor);
    layout->addWidget(_stack, 1);
    _makeHistory();

    connect(_add, &QPushButton::clicked, _editor, &SaleEditor::addRow);
    // The keys work wherever the focus is inside the section.
    const auto shortcut = [this](const QKeySequence &keys, auto slot) {
        auto *s = new QShortcut(keys, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, slot);
    };
    // Alt, as Ctrl+1 … Ctrl+8 are the sidebar's sections.
    shortcut(QKeySequence(Qt::ALT | Qt::Key_1), [this] { setTab(0); });
    shortcut(QKeySequence(Qt::ALT | Qt::Key_2), [this] { setTab(1); });
    const auto addRow = [this] {
        if (_tab == 0)
            _editor->addRow();
    };
    shortcut(QKeySequence(Qt::Key_Insert), addRow);
    // F5 reads the bills again; the sale being typed has nothing to read.
    SectionKeys::install(this, addRow, [this] {
        if (auto *history = qobject_cast<SaleHistoryPanel *>(_history); history && _tab == 1)
            history->reload();
    });
    connect(_save, &QPushButton::clicked, _editor, &SaleEditor::save);
    connect(_editor, &SaleEditor::changed, this, &SalesSection::_refreshBar);
    connect(_editor, &SaleEditor::saved, this, &SalesSection::_onSaved);
    // The sale may be stored: the history that would show it is read again.
    connect(_editor, &SaleEditor::mayHaveBeenSaved, this, &SalesSection::_makeHistory);
    // The bar first, then the form as the editor orders it.
    TabChain::set({ _newSaleTab, _historyTab, _add, _save, _editor->firstField() });
    setTab(0);
}

SalesSection::~SalesSection() = default;

void SalesSection::_makeHistory()
{
    QWidget *fresh = new SaleHistoryPanel(_stack);
    if (_history) {
        _stack->removeWidget(_history);
        _history->deleteLater();
    }
    _history = fresh;
    _stack->insertWidget(1, _history);
}

void SalesSection::setTab(int tab)
{
    _tab = tab == 1 ? 1 : 0;
    _newSaleTab->setChecked(_tab == 0);
    _historyTab->setChecked(_tab == 1);
    _stack->setCurrentIndex(_tab);
    // Where the section lands when opened or when its focus went: the sale's
    // medicine field, not the customer line the form's Tab order starts at.
    SectionFocus::setLanding(this, _tab == 0 ? QStringLiteral("medicineField") : _history->objectName());
    _refreshBar();
    _focusTab();
}

void SalesSection::_focusTab()
{
    // Where typing starts on each tab; nothing while the section is hidden,
    // so no hidden field takes the keys.
    if (!isVisible())
        return;
    if (_tab == 0)
        _editor->focusMedicine();
    else if (auto *history = qobject_cast<SaleHistoryPanel *>(_history))
        history->focusBills();
}

void SalesSection::_refreshBar()
{
    _actions->setVisible(_tab == 0);
    const int n = _editor->validCount();
    const bool saving = _editor->isSaving();
    const bool over = _editor->hasOverQty();
    _count->setVisible(n > 0);
    _count->setText(QStringLiteral("%1 item(s) • ").arg(n) + fmtAmount(_editor->totalAmount()));
    AppTheme::setSheet(_count,
        QStringLiteral("font-size: 12px; font-weight: 600; color: %1;")
            .arg(over ? QStringLiteral("@error") : QStringLiteral("@primary")));
    _spinner->setVisible(saving);
    _save->setText(saving ? QStringLiteral("     Saving…") : QStringLiteral("Save && Print (F9)"));
    _save->setIcon(saving ? QIcon() : MaterialIcons::icon(MaterialIcons::Glyph::print, Qt::white, 18));
    _save->setEnabled(!saving && n > 0 && !over);
}

void SalesSection::_onSaved()
{
    ++_historyVersion;
    _makeHistory();
    setTab(1);
}

void SalesSection::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_F9) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // Each press counts once and a held key's repeats never; nothing is
    // latched, so a key-up swallowed by the confirmation cannot block the
    // next press.
    if (event->isAutoRepeat() || _tab != 0)
        return;
    if (_editor->isBusy())
        return;
    // A sale that cannot be saved says why (its first reason) rather than nothing at all.
    _editor->save();
}

void SalesSection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    _focusTab();
}
