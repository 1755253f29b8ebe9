#pragma once

#include <QScrollArea>

class QLabel;

namespace quorvel {

class Database;
class SheetWidget;

/// The scrolling area that shows a form's sheet, not activated: a panel of the sheet's size
/// plus 16 pixels each way, centred horizontally (never left of the area's edge).
class SheetPreview : public QScrollArea
{
    Q_OBJECT

public:
    explicit SheetPreview(QWidget *parent = nullptr);

    /// Releases the previous sheet and shows the form's; false when it cannot be built. A form
    /// too large to draw shows why instead of the sheet.
    bool showForm(const Database &db, int formId);
    /// The text shown in place of a sheet too large to draw; empty otherwise.
    QString message() const;
    /// Releases the sheet and leaves the area empty.
    void clear();
    SheetWidget *sheet() const { return m_sheet; }
    /// Left edge of the panel inside the area (for tests and the input window's rules).
    int panelLeft() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QWidget *m_canvas;
    QWidget *m_panel;
    SheetWidget *m_sheet;
    QLabel *m_message;
};

} // namespace quorvel
