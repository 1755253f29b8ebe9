#pragma once

#include "forms/sheetmodel.h"

#include <QWidget>

#include <memory>

class QMenu;

namespace quorvel {

class Database;

/// The on-screen ballot sheet of a form: draws its SheetModel and, once activated for input,
/// passes clicks on grade buttons and category boxes to it and offers the layout's pop-up menu.
/// The preview uses it unactivated (nothing can be clicked); ballot input activates it.
class SheetWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SheetWidget(QWidget *parent = nullptr);
    ~SheetWidget() override;

    /// Releases any previous sheet and builds the one of the form; false when the form does
    /// not exist or has no known layout (the widget is then empty). Database errors throw.
    /// A sheet too large to draw is not built either; *refusal then says why.
    bool createForForm(const Database &db, int formId, QString *refusal = nullptr);
    /// Takes a built sheet (releasing any previous one) and sizes the widget to it.
    void setModel(std::unique_ptr<SheetModel> model);
    /// The sheet, or null when released. Callers change names, header, marks through it and
    /// call update() (or use the forwarding helpers below, which repaint).
    SheetModel *model() const { return m_model.get(); }

    void setHeader(const QString &unit, const std::array<QString, 4> &categoryNames);
    void setNames(const QStringList &names);
    void setMarks(const QString &marks);
    QString marks() const;
    void setCategoryCount(int count);
    void setCategory(int category);
    int category() const;
    int positionCount() const;
    /// While quick entry is open, positions its string reaches but leaves unmarked are drawn
    /// light blue.
    void setQuickEntryOpen(bool open);

    /// Makes the grade buttons and category boxes clickable and attaches the pop-up menu. The
    /// header texts stay read-only.
    void activateForInput();
    bool isActiveForInput() const { return m_active; }
    /// Frees the sheet; the widget becomes empty and inactive.
    void release();

    /// The pop-up menu of the layout for a point of the sheet, or null when there is none (not
    /// activated, or a layout without a menu). Its actions act on the sheet directly.
    std::unique_ptr<QMenu> createContextMenu(const QPoint &point);

Q_SIGNALS:
    /// A click or a menu command changed the marks.
    void marksChanged();
    /// A click changed the ticked category.
    void categoryChanged(int category);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    std::unique_ptr<SheetModel> m_model;
    bool m_active = false;
};

} // namespace quorvel
