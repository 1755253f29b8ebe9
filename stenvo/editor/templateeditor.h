#pragma once

#include "cstenvodoc.h"
#include "editorsettings.h"
#include "generateproposal.h"
#include "newtable.h"
#include "pointfactory.h"
#include "selectioneffects.h"
#include "treeselection.h"

#include <QObject>
#include <QUndoStack>

#include <filesystem>
#include <optional>
#include <string>

namespace stenvo {

// Where an inserted output item or recognition item goes relative to the selected one.
enum class Placement { End, After, Before };

// Fields of the table-properties dialog.
struct TableProperties
{
    std::u16string name;
    std::u16string description;
    std::u16string matchType;
    std::u16string templateNumber;
    std::u16string wordTemplateName;
    std::u16string loginAddress;
    bool editSideB = false;
    bool abMarkMode = false;
    int expandWidthPercent = 0;
    int expandHeightPercent = 0;
};

// The open template with its editing session: the document, the node selected in the
// tree, the settings, and the undo stack through which every change goes. Windows call
// one function per command and show the message it returns (empty when there is none).
class TemplateEditor : public QObject
{
    Q_OBJECT

public:
    explicit TemplateEditor(QObject *parent = nullptr);

    CStenvoDoc &document() { return m_doc; }
    const CStenvoDoc &document() const { return m_doc; }
    EditorSettings &settings() { return m_settings; }
    const EditorSettings &settings() const { return m_settings; }
    QUndoStack &undoStack() { return m_undoStack; }
    const TreeSelection &selection() const { return m_selection; }
    Side sideShown() const { return m_doc.sideShown(); }

    // Selecting a tree node: runs its selection effects (not an undoable change).
    std::optional<ScrollTarget> select(const TreeSelection &selection);
    // Used by undo and redo: moves the selection without any effect on the template.
    void restoreSelection(const TreeSelection &selection);

    // The file the template was opened from or last saved to; empty for a new one.
    const std::filesystem::path &filePath() const { return m_filePath; }
    // The name the window title shows: the table name, or "无标题" without one.
    std::u16string titleName() const;
    // The name the save question shows: the file's name, else the title name.
    std::u16string documentName() const;

    // File commands; each starts a new undo history.
    void newDocument();
    CStenvoDoc::OpenResult open(const std::filesystem::path &path);
    bool save(const std::filesystem::path &path, std::string &error);
    bool createNewTable(const NewTableFields &fields, const GreyImage &pictureA, const GreyImage *pictureB);
    // The tree-rebuild pass over the points of the side shown.
    void rebuildTree();

    // Editing commands at the selected node; a command at another level does nothing.
    void insertOutputItem(Placement placement, const COutPutItem &fields);
    void editOutputItem(const COutPutItem &fields);
    void deleteOutputItem();
    void insertRecItem(Placement placement);
    void deleteRecItem();
    // Double-click at (x, y) on the side shown; `value` is empty when the point dialog
    // was cancelled (only the A/B mark is then set, if its mode is on).
    void insertPointAt(int x, int y, const std::optional<std::u16string> &value);
    void editPoint(const std::u16string &value);
    void deletePoint();
    std::string generateNextPoint(const std::u16string &value, const PointOffsets &offsets);
    std::string generateNextRecItem(const PointOffsets &offsets);
    std::string generateNextOutputItem(const std::u16string &name, const PointOffsets &offsets);
    // One of the three above by kind; `name` is ignored for a recognition item.
    std::string generateNext(GenerateKind kind, const std::u16string &name, const PointOffsets &offsets);
    // Side A: copies the selected item and all after it; side B: adds the side-B points of
    // items selected .. `lastItem` to the block after them.
    std::string copyOutputItems(const PointOffsets &offsets, bool leadingNumber, int lastItem);
    // Places the selected point or the A/B mark in a box drawn on the side shown.
    bool placeBox(const PixelBox &box);
    void setTableProperties(const TableProperties &properties);
    // The table properties as they are now.
    TableProperties tableProperties() const;
    // Shows side B (or side A) for editing, keeping every other property; the A/B mark
    // mode stays on only while side B is shown.
    void showSide(bool sideB);
    void deleteTable();
    void attachWordTemplate(const std::u16string &name, const std::vector<std::uint8_t> &bytes);

signals:
    // The template changed (command, undo, redo, open): relabel the tree, redraw.
    void templateChanged();
    // The tree must be built again from the document (open, new table, delete table).
    void treeReset();
    // The selected node changed without its effects (undo, redo, commands).
    void selectionRestored();

private:
    std::string push(class TemplateCommand *command);
    void startHistory();

    CStenvoDoc m_doc;
    std::filesystem::path m_filePath;
    EditorSettings m_settings;
    QUndoStack m_undoStack;
    TreeSelection m_selection;
};

} // namespace stenvo
