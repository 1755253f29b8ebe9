#pragma once

#include <QByteArray>

#include <functional>

namespace pugi {
class xml_node;
}

// Splits a streamed XML part into runs of repeated items (the <row> elements
// of a worksheet, the <si> entries of a shared string table) and parses each
// run as a small fragment. Memory stays proportional to one input chunk, not
// to the whole part. Items may carry a namespace prefix (<x:row>).
// Every byte is searched once, and a single item (or the part's head before
// the first item) larger than maxItemBytes stops the stream with
// itemTooLarge(), so a hostile part costs neither quadratic time nor
// unbounded memory.
class XmlItemStream
{
public:
    // `itemName` is the local name of the repeated element; `onItem` gets each
    // parsed item element in document order and returns false to stop.
    XmlItemStream(const char *itemName, std::function<bool(const pugi::xml_node &)> onItem);
    // `alternativeName` names the item in older drafts of a format; the first
    // item found decides which of the two names the part uses.
    XmlItemStream(const char *itemName, const char *alternativeName,
                  std::function<bool(const pugi::xml_node &)> onItem);

    // Items are taken only inside the first element of this local name (a
    // worksheet's <sheetData>): elements of the item's name elsewhere in the
    // part, such as the <xdr:row> of an embedded object's anchor, are not
    // items. Everything after the container is skipped. Call before feeding.
    void setContainer(const char *containerName)
    {
        m_containerName = containerName;
        m_phase = m_containerName.isEmpty() ? Phase::FirstItem : Phase::Container;
    }

    // Feeds the next chunk of the part; false when parsing failed or onItem stopped.
    bool feed(const char *data, qint64 size);
    // Parses what is left after the last chunk.
    bool finish();

    bool malformed() const { return m_malformed; }
    bool itemTooLarge() const { return m_tooLarge; }

    static constexpr qsizetype maxItemBytes = 16 * 1024 * 1024;

private:
    enum class Phase { Container, FirstItem, Items, Done };
    enum class Search { Found, NotFound, Incomplete };
    struct Tag
    {
        qsizetype start = 0;   // the '<'
        qsizetype nameEnd = 0; // just after the qualified name
        QByteArray qualified;  // "row" or "x:row"
    };

    Search findTag(const QByteArray &name, const QByteArray &alternative, qsizetype limit, Tag *tag);
    bool enterContainer();
    bool findFirstItem();
    bool parseRun(qsizetype length);
    bool keepWithinBound();

    QByteArray m_itemName;
    QByteArray m_alternativeName;
    QByteArray m_containerName;
    QByteArray m_closingTag;   // "</row>" or "</x:row>", known once the first item is seen
    QByteArray m_containerEnd; // "</sheetData>", known once the container is entered
    QByteArray m_buffer;
    qsizetype m_searched = 0; // bytes of m_buffer already searched for a closing tag
    std::function<bool(const pugi::xml_node &)> m_onItem;
    Phase m_phase = Phase::FirstItem;
    bool m_malformed = false;
    bool m_tooLarge = false;
};
