/*
 * Wraps a SheetModel for display. The widget's fixed size follows the model's size, every setter
 * forwards to the model only when one exists and then repaints, and release() returns the widget
 * to an empty, inactive 0×0 state. Input works only after activateForInput(): left clicks go first
 * to grade buttons, then to category boxes, and right clicks build a menu whose actions change the
 * model directly. Changes made through input emit marksChanged or categoryChanged; the forwarding
 * setters emit nothing.
 */
#include "sheetwidget.h"

#include "forms/sheetfactory.h"
#include "forms/sheetpainter.h"

#include <QContextMenuEvent>
#include <functional>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace quorvel {

SheetWidget::SheetWidget(QWidget *parent)
    : QWidget(parent)
{
    // Empty until a model is set, so the widget takes no room.
    setFixedSize(0, 0);
}

SheetWidget::~SheetWidget() = default;

bool SheetWidget::createForForm(const Database &db, int formId, QString *refusal)
{
    release();
    // When createSheet returns null, setModel leaves the widget empty and the result is false.
    setModel(createSheet(db, formId, refusal));
    return m_model != nullptr;
}

void SheetWidget::setModel(std::unique_ptr<SheetModel> model)
{
    // Releasing first also clears activation, so a new model must be activated again before it
    // accepts clicks.
    release();
    m_model = std::move(model);
    setFixedSize(m_model ? m_model->size() : QSize(0, 0));
    update();
}

void SheetWidget::setHeader(const QString &unit, const std::array<QString, 4> &categoryNames)
{
    if (m_model) {
        m_model->setHeader(unit, categoryNames);
        update();
    }
}

void SheetWidget::setNames(const QStringList &names)
{
    if (m_model) {
        m_model->setNames(names);
        update();
    }
}

void SheetWidget::setMarks(const QString &marks)
{
    if (m_model) {
        m_model->setMarks(marks);
        update();
    }
}

QString SheetWidget::marks() const
{
    return m_model ? m_model->marks() : QString();
}

void SheetWidget::setCategoryCount(int count)
{
    if (m_model) {
        m_model->setCategoryCount(count);
        update();
    }
}

void SheetWidget::setCategory(int category)
{
    if (m_model) {
        m_model->setCategory(category);
        update();
    }
}

int SheetWidget::category() const
{
    return m_model ? m_model->category() : 0;
}

int SheetWidget::positionCount() const
{
    return m_model ? m_model->positionCount() : 0;
}

void SheetWidget::setQuickEntryOpen(bool open)
{
    if (m_model) {
        m_model->setQuickEntryOpen(open);
        update();
    }
}

void SheetWidget::activateForInput()
{
    // Without a model, activation stays off and the cursor stays an arrow.
    m_active = m_model != nullptr;
    setCursor(m_active ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void SheetWidget::release()
{
    m_model.reset();
    m_active = false;
    unsetCursor();
    setFixedSize(0, 0);
    update();
}

std::unique_ptr<QMenu> SheetWidget::createContextMenu(const QPoint &point)
{
    if (!m_active || !m_model)
        return nullptr;
    const SheetMenuContext context = m_model->menuAt(point);
    if (!context.available)
        return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    // Adds one action for each of the four grades; each applies its grade, repaints and emits
    // marksChanged. The lambdas hold the model pointer taken when the menu is built.
    auto addGrades = [this](QMenu *sub, const std::function<void(QChar)> &apply) {
        for (int option = 0; option < 4; ++option) {
            const QChar grade = SheetModel::letter(option);
            sub->addAction(QString(grade), this, [this, apply, grade] {
                apply(grade);
                update();
                Q_EMIT marksChanged();
            });
        }
    };
    SheetModel *model = m_model.get();
    if (context.perRowAndColumn) {
        addGrades(menu->addMenu(QStringLiteral("全部设为...")), [model](QChar g) { model->setAll(g); });
        QMenu *row = menu->addMenu(QStringLiteral("本行统一设置为..."));
        addGrades(row, [model, r = context.row](QChar g) { model->setRow(r, g); });
        // A point outside any row (row -1) still shows the row submenu, but disabled; the column
        // submenu works the same way.
        row->setEnabled(context.row >= 0);
        QMenu *column = menu->addMenu(QStringLiteral("本列统一设置为..."));
        addGrades(column, [model, c = context.column](QChar g) { model->setColumn(c, g); });
        column->setEnabled(context.column >= 0);
    } else {
        addGrades(menu->addMenu(QStringLiteral("全部设置为...")), [model](QChar g) { model->setAll(g); });
    }
    menu->addSeparator();
    QAction *onlyUnmarked = menu->addAction(QStringLiteral("仅修改未选择项"));
    onlyUnmarked->setCheckable(true);
    onlyUnmarked->setChecked(model->onlyUnmarked());
    // Toggling changes the model's setting at once, so it affects the grade commands chosen after
    // it.
    connect(onlyUnmarked, &QAction::toggled, this, [model](bool on) { model->setOnlyUnmarked(on); });
    return menu;
}

void SheetWidget::paintEvent(QPaintEvent *)
{
    if (!m_model)
        return;
    QPainter painter(this);
    // Colours are taken from the widget's palette on every paint.
    paintSheet(painter, *m_model, sheetColours(palette()));
}

void SheetWidget::mousePressEvent(QMouseEvent *event)
{
    // Other mouse buttons, inactive sheets and empty widgets get the default handling.
    if (!m_active || !m_model || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    // A grade button at the point takes precedence over a category box there.
    if (const auto button = m_model->buttonAt(point)) {
        m_model->clickButton(button->position, button->option);
        update();
        Q_EMIT marksChanged();
        return;
    }
    // categoryAt gives 0 or less where there is no box; a disabled box ignores the click and
    // nothing is emitted.
    if (const int box = m_model->categoryAt(point); box > 0 && m_model->categoryEnabled(box)) {
        m_model->clickCategory(box);
        update();
        Q_EMIT categoryChanged(m_model->category());
    }
}

void SheetWidget::contextMenuEvent(QContextMenuEvent *event)
{
    // exec blocks until the menu closes, and the menu is deleted when it goes out of scope.
    if (std::unique_ptr<QMenu> menu = createContextMenu(event->pos()))
        menu->exec(event->globalPos());
}

} // namespace quorvel
