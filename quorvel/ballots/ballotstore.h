#pragma once

#include "database/helpers/preparedstatement.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace quorvel {

class Database;
class Progress;

/// One stored ballot, a row of `tb_CPInput`.
struct Ballot
{
    qint64 id = 0; // 0 for a ballot not stored
    int ord = 0;
    int tbrlb = 0; // 1 … 4, 0 for none (stored as 0 or empty)
    QString abcd;
};

/// A ballot to be numbered and stored after the sheet's last one. No category stores none.
struct NewBallot
{
    QString abcd;
    std::optional<int> tbrlb;
};

/// The counters of the input window. An empty optional is a counter without rows (shown empty).
struct BallotCounts
{
    std::array<std::optional<int>, 4> perCategory; // categories 1 … 4
    std::optional<int> withoutCategory;            // "<无填表人类别>": any other value
    std::optional<int> total;                      // "共计录入：" the highest number
    std::optional<int> nonBlank;                   // "非空白票：" the stored ballots
    std::optional<int> blank;                      // "空白票：" numbers never stored
};

/// The ballots of one sheet of an event: loading, saving, counting and numbering them. Every
/// change is one transaction; changes that number ballots first lock the sheet, so that two
/// computers appending to one sheet at once get distinct, consecutive numbers instead of
/// overwriting each other's ballots.
class BallotStore
{
public:
    BallotStore(Database &db, int cpid, int cpbyid);

    int cpid() const { return m_cpid; }
    int cpbyid() const { return m_cpbyid; }

    /// The stored ballot with that number, or nothing.
    std::optional<Ballot> load(int ord) const;
    /// The stored ballot of that key on this sheet, or nothing.
    std::optional<Ballot> loadById(qint64 id) const;
    /// The highest stored number; 0 without ballots.
    int maxOrd() const;
    BallotCounts count() const;

    /// How a ballot is saved: automatically (before navigating, closing …) or by "保存".
    enum class SaveMode { Automatic, Explicit };
    /// True when saving these marks this way needs the question "确认保存空白页？" first.
    static bool needsBlankQuestion(const QString &marks, SaveMode mode);

    /// What a save did: whether it wrote, and the number the ballot is stored under.
    struct SaveResult
    {
        bool written = false;
        int ord = 0;
    };
    /// Saves the marks and category of ballot `ord`, loaded as row `loadedId` (0 when it was not
    /// stored). An automatic save of empty marks does nothing; otherwise the loaded row is
    /// changed where it differs (by its key, so under whatever number it has now), or a row is
    /// added. When another computer has taken the number, or deleted the loaded ballot,
    /// meanwhile, the ballot is stored after the sheet's last one rather than over another.
    /// A stored ballot whose marks read the same as the sheet shows them (a grade the sheet does
    /// not offer at a position shows as no mark) and whose category is unchanged is left as it
    /// is: paging through ballots never rewrites one.
    SaveResult save(int ord, qint64 loadedId, const QString &marks, int category, SaveMode mode);

    /// The marks as the event's on-screen ballot shows them: a grade that the sheet does not
    /// offer at its position becomes "*"; trailing "*" dropped. The marks as they are when the
    /// event's form cannot be laid out.
    QString shownOnSheet(const QString &marks) const;

    /// "当前位置插入新测评页": ballot `ord` and all after it move up by one.
    void insertAt(int ord);
    /// "删除当前测评页": deletes ballot `ord` and closes the gap.
    void deleteAt(int ord);
    /// "全部删除": the sheet's ballots, or the whole event's when `wholeEvent`.
    void deleteAll(bool wholeEvent);
    /// "清理空白页并重新排序": numbers the stored ballots 1, 2, 3 … in their order; returns the
    /// new highest number.
    int renumber();
    /// Quick entry's "复制": the same marks and category into every ballot from … to, edited
    /// where stored, added where not. Nothing happens when from > to.
    void copyToRange(int from, int to, const QString &marks, int category);

    /// Stores the ballots after the sheet's last one (or, with `replace`, after deleting all of
    /// them, from 1), in one transaction with multi-row inserts; returns the first number used
    /// (0 when the list is empty and nothing was changed). Throws DbError after rolling back.
    /// `source` names the file they come from in the change log (empty: pasted).
    int append(const std::vector<NewBallot> &ballots, bool replace, Progress &progress, const QString &source = {});

    /// On closing the input window: every sheet of the event with stored ballots gets their
    /// count as `RevP`; sheets without any keep theirs.
    static void updateReceived(Database &db, int cpid);

private:
    void lockSheet() const;
    void insertRows(const std::vector<NewBallot> &ballots, int firstOrd, Progress &progress);

    Database &m_db;
    int m_cpid;
    int m_cpbyid;
    /// Grades shown per mark position of the sheet, read on first use; empty when the form
    /// cannot be laid out.
    mutable std::optional<std::vector<int>> m_gradesShown;
};

} // namespace quorvel
