/*
 * Widget-free helpers behind the ballot input window: the refusal text, the header, category
 * names, counter captions and texts, the ballot to show after storing, and key mapping. Only
 * storePastedLines and rememberedPasteRule touch the database, through the same configuration
 * group and item, so a rule saved by a paste reads back the next time.
 */
#include "ballotinput.h"

#include "database/helpers/confstore.h"

#include <QtCore/qnamespace.h>

#include <algorithm>

namespace quorvel::BallotInput {

using namespace Qt::StringLiterals;

QString refusal(bool eventFound, bool formBuilt, const QString &formRefusal, int sheetCount)
{
    // Checks run in order: event, form, then evaluatees; the first failing one gives the message.
    if (!eventFound)
        return u"请先保存测评基本信息，再录入测评票。"_s;
    if (!formBuilt)
        return formRefusal.isEmpty() ? u"找不到本次测评使用的测评表，或测评表的格式无法显示，不能录入测评票。"_s
                                     : formRefusal;
    if (sheetCount == 0)
        return u"本次测评还没有测评对象，请先添加测评对象并保存。"_s;
    return {};
}

QString headerText(const CpEvent &event, const BallotSheet &sheet, bool layoutShowsNames)
{
    // With a layout that shows no names, one name gives that name; two or more give the event's
    // dw.
    return !layoutShowsNames && sheet.names.size() == 1 ? sheet.names.first() : event.dw;
}

QStringList categoryNames(const CpEvent &event)
{
    QStringList names;
    // tbrlbs is clamped to 0 … 4: a negative count gives no names, more than four gives four.
    for (int i = 0; i < std::clamp(event.tbrlbs, 0, 4); ++i)
        names << event.tbrlb[size_t(i)];
    return names;
}

std::array<QString, 4> counterCaptions(const CpEvent &event)
{
    std::array<QString, 4> captions;
    for (int i = 0; i < 4; ++i) {
        const QString name = event.tbrlb[size_t(i)].trimmed();
        // A blank name gets "类型" plus its 1-based number, so the third counter shows "类型3".
        captions[size_t(i)] = name.isEmpty() ? u"类型%1"_s.arg(i + 1) : name;
    }
    return captions;
}

std::array<QString, 8> counterTexts(const BallotCounts &counts)
{
    // An empty value gives empty text, so a counter without rows shows nothing instead of "0".
    const auto text = [](const std::optional<int> &value) { return value ? QString::number(*value) : QString(); };
    return {text(counts.total),          text(counts.nonBlank),       text(counts.blank),
            text(counts.perCategory[0]), text(counts.perCategory[1]), text(counts.perCategory[2]),
            text(counts.perCategory[3]), text(counts.withoutCategory)};
}

int ballotAfterStoring(int first, int stored, int current)
{
    // First 10 and stored 3 give 12; a first of 0 or a stored of 0 keeps `current`.
    return first > 0 && stored > 0 ? first + stored - 1 : current;
}

InputKey inputKeyOf(int key, bool keypad)
{
    if (key == Qt::Key_PageUp)
        return InputKey::PreviousBallot;
    if (key == Qt::Key_PageDown)
        return InputKey::NextBallot;
    // Letters A … D always open quick entry; digits do so only from the keypad, so top-row digits
    // are Other.
    if ((key >= Qt::Key_A && key <= Qt::Key_D) || (keypad && key >= Qt::Key_1 && key <= Qt::Key_4))
        return InputKey::QuickEntry;
    return InputKey::Other;
}

PasteResult storePastedLines(Database &db, BallotStore &store, const QStringList &lines, const QString &rule,
                             const BallotPaste::CategoryChoice &choice, Progress &progress)
{
    // The rule is saved before parsing and storing, so it is remembered even when no line gives a
    // ballot.
    ConfSet(db, BallotPaste::confGroup(), BallotPaste::confItem(), rule);
    const std::vector<NewBallot> ballots = BallotPaste::ballots(lines, BallotPaste::positions(rule), choice);
    const int first = store.append(ballots, false, progress);
    // The stored count is 0 whenever append returned no first number, even when ballots were
    // built.
    return {first, first > 0 ? int(ballots.size()) : 0};
}

QString rememberedPasteRule(const Database &db)
{
    return ConfGet(db, BallotPaste::confGroup(), BallotPaste::confItem());
}

} // namespace quorvel::BallotInput
