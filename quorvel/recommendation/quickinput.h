#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace quorvel {

/// The matching of "推荐对象快速录入": the event's candidates with their pinyin initials, the
/// list of matches for the typed text and what Enter does with it.
class QuickInput
{
public:
    explicit QuickInput(const QStringList &candidateNames = {});

    /// Adds a candidate at the end (a typed name that became a candidate).
    void addCandidate(const QString &name);
    int candidateCount() const { return int(m_names.size()); }

    /// The matches of `text`: upper-cased, letters only match the start of the initials, any
    /// other text the start of the name; in candidate order. Empty text matches nothing.
    QStringList matches(const QString &text) const;
    /// The entries as listed: with more than one match, the first nine get "  --  1".."  --  9".
    static QStringList listed(const QStringList &matches);
    /// The person of a listed entry: the number suffix dropped, trimmed.
    static QString personOf(const QString &entry);

    /// What Enter does.
    enum class EnterKind {
        EnterPerson, // write `name` on the ballot
        SkipLine,    // move to the next ballot line
        AddTyped,    // write the typed `name` and make it a candidate
        ClearList,   // clear the listed entries
        Nothing,
    };
    struct Enter
    {
        EnterKind kind = EnterKind::Nothing;
        QString name;
    };
    /// `listedEntries` are the entries shown, `selected` the selected one's index (-1 for none).
    static Enter onEnter(const QString &text, const QStringList &listedEntries, int selected);

private:
    std::vector<QString> m_names;
    std::vector<QString> m_initials;
};

} // namespace quorvel
