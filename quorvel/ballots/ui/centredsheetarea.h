#pragma once

#include <QScrollArea>

class QLabel;

namespace quorvel {

class SheetWidget;

/// The scrolling area of the input window holding the drawn ballot: the ballot stays centred
/// across the free width (never left of the area's edge) with a margin of 8 pixels.
class CentredSheetArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit CentredSheetArea(QWidget *parent = nullptr);

    SheetWidget *sheet() const { return m_sheet; }
    /// Places the ballot again (after it was built or resized).
    void recentre();
    /// Shows why no ballot can be typed, in red, in place of the ballot.
    void showRefusal(const QString &reason);
    /// The reason shown, or empty text.
    QString refusal() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_holder;
    QLabel *m_refusal = nullptr;
    SheetWidget *m_sheet;
};

} // namespace quorvel
