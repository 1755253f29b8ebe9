#pragma once

#include "core/office/griddescription.h"

#include <QHeaderView>

namespace quorvel {

/// A horizontal header that draws a grid's bands as merged cells above the column captions;
/// a column without a band above reaches up to the top.
class BandedHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    explicit BandedHeaderView(QWidget *parent = nullptr);

    void setLayout(const GridDescription &grid);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int lineHeight() const;

    GridDescription m_grid;
};

} // namespace quorvel
