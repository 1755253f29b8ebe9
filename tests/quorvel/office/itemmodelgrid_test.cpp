/*
 * Tests building a grid description from a Qt item model. Model columns can be picked and
 * reordered, captions overridden from the first column on, rows filtered by a predicate, and cell
 * text produced by a callback instead of the default. A fixed three-by-three table model supplies
 * strings, doubles, dates and one empty value, so the default text of each can be checked.
 */
#include "core/office/itemmodelgrid.h"

#include <QAbstractTableModel>
#include <QDate>

#include <gtest/gtest.h>

namespace {

// Three cadres with a name, a score and a birth date.
class CadreTable : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 3; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 3; }
    // Row 1's date is an invalid QVariant, to check that an empty cell is produced. Row 2's score
    // is 0.1 + 0.2, which the default text must show as 0.3.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        static const char *names[] = {"张三", "李四", "王五"};
        static const double scores[] = {90.0, 85.5, 0.1 + 0.2};
        switch (index.column()) {
        case 0:
            return QString::fromUtf8(names[index.row()]);
        case 1:
            return scores[index.row()];
        default:
            return index.row() == 1 ? QVariant() : QVariant(QDate(1970 + index.row(), 5, 1));
        }
    }
    // Only horizontal display headers have captions, and section indexes a three-entry array, so
    // it must lie between 0 and 2.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const char *captions[] = {"姓名", "得分", "出生日期"};
        return QString::fromUtf8(captions[section]);
    }
};

} // namespace

TEST(ItemModelGrid, DescribesShownColumnsAndRows)
{
    CadreTable model;
    ItemModelGrid::Options options;
    // Columns 2, 0, 1 put the birth date first. The single caption replaces only the first
    // column's header; the rest keep the model's. The filter drops row 2, leaving two rows.
    options.columns = {2, 0, 1};
    options.captions = {QStringLiteral("生日")};
    options.rowShown = [](const QModelIndex &index) { return index.row() != 2; };
    const GridDescription grid = ItemModelGrid::describe(model, options);
    ASSERT_EQ(grid.columns.size(), 3);
    EXPECT_EQ(grid.columns.at(0).caption, QStringLiteral("生日"));
    EXPECT_EQ(grid.columns.at(1).caption, QStringLiteral("姓名"));
    EXPECT_EQ(grid.columns.at(2).caption, QStringLiteral("得分"));
    // The date shows as 1970-05-01, 90.0 shows as 90 with no decimal point, and row 1's invalid
    // date shows as an empty string.
    const QList<QStringList> expected = {
        {QStringLiteral("1970-05-01"), QStringLiteral("张三"), QStringLiteral("90")},
        {QString(), QStringLiteral("李四"), QStringLiteral("85.5")},
    };
    EXPECT_EQ(grid.rows, expected);

    // With default options, every model column is taken in order and every row is kept.
    const GridDescription all = ItemModelGrid::describe(model);
    ASSERT_EQ(all.rows.size(), 3);
    EXPECT_EQ(all.rows.at(2),
              (QStringList{QStringLiteral("王五"), QStringLiteral("0.3"), QStringLiteral("1972-05-01")}));

    ItemModelGrid::Options custom;
    // The text callback replaces the model's display data, so row 0, column 1 reads <1>.
    custom.text = [](const QModelIndex &index) { return QStringLiteral("<%1>").arg(index.column()); };
    EXPECT_EQ(ItemModelGrid::describe(model, custom).rows.at(0).at(1), QStringLiteral("<1>"));
}
