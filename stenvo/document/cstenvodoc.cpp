#include "cstenvodoc.h"

#include "boxgeometry.h"
#include "tplfile.h"

namespace stenvo {

Side CStenvoDoc::sideShown() const
{
    return m_editor.editSideB && m_content.hasSecondary ? Side::B : Side::A;
}

void CStenvoDoc::clearContents()
{
    m_content.clearContents();
    m_sideA.image.reset();
    m_sideB.image.reset();
}

void CStenvoDoc::newDocument()
{
    clearContents();
    m_modified = false;
}

CStenvoDoc::OpenResult CStenvoDoc::open(const std::filesystem::path &path)
{
    OpenResult result;
    TplFile file(m_decoder);
    TemplateContent loaded;
    if (!file.read(path, loaded)) {
        // The document is reset to an empty one, A/B mark included.
        m_content = TemplateContent{};
        m_sideA = SheetSide{};
        m_sideB = SheetSide{};
        m_undoSnapshot.reset();
        m_modified = false;
        result.error = file.errorString();
        return result;
    }
    m_content = std::move(loaded);
    m_undoSnapshot.reset();
    m_modified = false;
    result.opened = true;
    result.imagesReady = runPostLoad();
    return result;
}

bool CStenvoDoc::save(const std::filesystem::path &path, std::string &error)
{
    TplFile file;
    if (!file.write(path, m_content)) {
        error = file.errorString();
        return false;
    }
    error.clear();
    m_modified = false;
    return true;
}

void CStenvoDoc::takeUndoSnapshot()
{
    m_undoSnapshot = m_content.outputItems;
}

bool CStenvoDoc::undo()
{
    if (!m_undoSnapshot)
        return false;
    m_content.outputItems = *m_undoSnapshot;
    m_modified = true;
    return true;
}

} // namespace stenvo
