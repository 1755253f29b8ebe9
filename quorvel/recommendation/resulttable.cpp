/*
 * Builds the recommendation result grid from the stored tally in tb_tjdptj and the event's
 * candidates, and renders it as JSON. buildResultTable loads the event and its posts, then
 * readPersons fills the count map and the ordered persons, and one of two style builders adds
 * columns, bands, rows and highlights to a GridDescription. Counts are looked up by a composite
 * key of name, post id and category, so a combination with no tally row shows as an empty cell,
 * not 0. headerRows flattens the bands into plain text rows for resultTableJson.
 */
#include "resulttable.h"

#include "database/database.h"
#include "tjevent.h"

#include <QHash>
#include <QJsonArray>

#include <algorithm>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// Pixel widths of the page, as characters of the spreadsheet.
double chars(int pixels)
{
    // Seven pixels per character: 80 pixels become about 11.4 characters.
    return pixels / 7.0;
}

// total is the category-0 votes summed over all posts; it only orders the persons.
struct Person
{
    QString name;
    QString post;
    int total = 0;
};

// dps per (person, post, tbrlb).
using Counts = QHash<QString, int>;
QString key(const QString &name, int zwid, int tbrlb)
{
    // The separator keeps the parts apart, so ("A1", 2) gives "A1␟2␟0" and ("A", 12) gives
    // "A␟12␟0" rather than one shared key.
    return u"%1\x1f%2\x1f%3"_s.arg(name).arg(zwid).arg(tbrlb);
}

std::vector<Person> readPersons(const Database &db, int eventId, Counts *counts)
{
    QHash<QString, int> totals;
    QSqlQuery q = db.query(u"select gbName, zwid, tbrlb, dps from tb_tjdptj where cpid=?"_s, {eventId});
    while (q.next()) {
        const QString name = q.value(0).toString();
        const int tbrlb = q.value(2).toInt();
        counts->insert(key(name, q.value(1).toInt(), tbrlb), q.value(3).toInt());
        // Only category-0 rows go into the total, since they already count every ballot; adding
        // the category rows would count the same votes again.
        if (tbrlb == 0)
            totals[name] += q.value(3).toInt();
    }
    // Only the event's candidates are shown; a name listed twice is shown once.
    std::vector<Person> persons;
    QSet<QString> seen;
    QSqlQuery c = db.query(u"select dxName, dxXrz from tb_tjdx where cpid=? order by Ord, id"_s, {eventId});
    while (c.next()) {
        const QString name = c.value(0).toString();
        // A candidate without any tally row is left out, and a tallied name that is not a
        // candidate never appears.
        if (!totals.contains(name) || seen.contains(name))
            continue;
        seen.insert(name);
        persons.push_back({name, c.value(1).toString(), totals.value(name)});
    }
    // Most total votes first, and equal totals ordered by the names' QString comparison; names are
    // unique here after the seen check.
    std::stable_sort(persons.begin(), persons.end(), [](const Person &a, const Person &b) {
        return a.total != b.total ? a.total > b.total : a.name < b.name;
    });
    return persons;
}

QString cell(const Counts &counts, const QString &name, int zwid, int tbrlb)
{
    const auto found = counts.constFind(key(name, zwid, tbrlb));
    return found == counts.constEnd() ? QString() : QString::number(found.value());
}

void buildStyle1(ResultTable &table, const TjEvent &event, const std::vector<TjPost> &posts,
                 const std::vector<Person> &persons, const Counts &counts)
{
    GridDescription &grid = table.grid;
    const int n = event.categoryCount();
    grid.addColumn(u"序号"_s, chars(36));
    grid.addColumn(u"姓名"_s, chars(60));
    grid.addColumn(u"现任职"_s, chars(150));
    for (const TjPost &post : posts) {
        // With two or more categories, each post takes a total column plus one column per
        // category, under a band at level 0 starting at the total column; otherwise each post is
        // one column.
        if (n >= 2) {
            const int first = grid.addColumn(u"总票数"_s, chars(80));
            for (int k = 1; k <= n; ++k)
                grid.addColumn(event.categoryName(k), chars(80));
            grid.addBand(post.zwmc, 0, first, n + 1);
        } else {
            grid.addColumn(post.zwmc, chars(80));
        }
    }
    // The single band starts at column 3, the first after 序号, 姓名 and 现任职, and only exactly one
    // category gets it; with none there is no band.
    if (n == 1 && !posts.empty())
        grid.addBand(u"推荐职务"_s, 0, 3, int(posts.size()));
    for (int r = 0; r < int(persons.size()); ++r) {
        const Person &p = persons[r];
        QStringList row{QString::number(r + 1), p.name, p.post};
        for (const TjPost &post : posts) {
            // Cells follow the column order: the post's total first, then each category.
            row << cell(counts, p.name, post.id, 0);
            if (n >= 2) {
                for (int k = 1; k <= n; ++k)
                    row << cell(counts, p.name, post.id, k);
            }
        }
        grid.rows << row;
    }
}

void buildStyle2(ResultTable &table, const TjEvent &event, const std::vector<TjPost> &posts,
                 const std::vector<Person> &persons, const Counts &counts)
{
    GridDescription &grid = table.grid;
    const int n = event.categoryCount();
    grid.addColumn(u"序号"_s, chars(36));
    grid.addColumn(u"姓名"_s, chars(60));
    grid.addColumn(u"现任职"_s, chars(150));
    grid.addColumn(u"推荐人类别"_s, chars(150));
    for (const TjPost &post : posts)
        grid.addColumn(post.zwmc, chars(80));
    grid.addColumn(u"总票数"_s, chars(80));
    for (int r = 0; r < int(persons.size()); ++r) {
        const Person &p = persons[r];
        const int firstRow = int(grid.rows.size());
        // Example with n = 2: k = 1 and 2 give the category rows, and k = 3 gives the 合计 row read
        // from tbrlb 0.
        for (int k = 1; k <= n + 1; ++k) {
            const int tbrlb = k <= n ? k : 0;
            QStringList row{QString::number(r + 1), p.name, p.post, k <= n ? event.categoryName(k) : u"合计"_s};
            int sum = 0;
            for (const TjPost &post : posts) {
                const QString text = cell(counts, p.name, post.id, tbrlb);
                // An empty cell converts to 0, so a missing count adds nothing to the row's sum.
                sum += text.toInt();
                row << text;
            }
            row << QString::number(sum);
            // The row index taken before the append picks rows 2, 5, 8 and so on; with two
            // categories these are each person's 合计 row.
            if (grid.rows.size() % 3 == 2)
                table.highlightedRows << int(grid.rows.size());
            grid.rows << row;
        }
        // A merge starting at the person's first row in column 0 covers its n + 1 rows, so the 序号
        // appears once; with no categories the person has one row and no merge.
        if (n > 0)
            grid.merges.append({firstRow, 0, n + 1, 1});
    }
}

} // namespace

ResultTable buildResultTable(const Database &db, int eventId, int style)
{
    ResultTable table;
    const std::optional<TjEvent> event = loadTjEvent(db, eventId);
    // An unknown id, or one that is not a recommendation event, gives an empty table.
    if (!event)
        return table;
    const std::vector<TjPost> posts = loadPosts(db, eventId);
    Counts counts;
    const std::vector<Person> persons = readPersons(db, eventId, &counts);
    table.grid.sheetName = u"推荐结果"_s;
    // Any style other than 2 builds style 1.
    if (style == 2)
        buildStyle2(table, *event, posts, persons, counts);
    else
        buildStyle1(table, *event, posts, persons, counts);
    return table;
}

QList<QStringList> headerRows(const GridDescription &grid)
{
    const int bandRows = grid.bandRowCount();
    QList<QStringList> header;
    for (int level = 0; level < bandRows; ++level) {
        QStringList row;
        for (int c = 0; c < grid.columns.size(); ++c) {
            QString text = grid.columns[c].caption;
            for (const GridDescription::Band &band : grid.bands) {
                // Later bands overwrite earlier ones in the same cell, and a row span below 1
                // counts as 1.
                if (c >= band.firstColumn && c < band.firstColumn + band.columnCount && level >= band.level
                    && level < band.level + std::max(band.rowSpan, 1))
                    text = band.caption;
            }
            row << text;
        }
        header << row;
    }
    QStringList captions;
    for (const GridDescription::Column &column : grid.columns)
        captions << column.caption;
    // The caption row always comes last, so a grid without bands still has one header row.
    header << captions;
    return header;
}

QJsonObject resultTableJson(const GridDescription &grid)
{
    QJsonArray header;
    for (const QStringList &row : headerRows(grid))
        header.append(QJsonArray::fromStringList(row));
    QJsonArray rows;
    for (const QStringList &row : grid.rows)
        rows.append(QJsonArray::fromStringList(row));
    return {{u"header"_s, header}, {u"rows"_s, rows}};
}

} // namespace quorvel
