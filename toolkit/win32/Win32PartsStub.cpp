// Until the native parts are written: no editor and no browser, so Edits and RichEdits draw
// their own text.
#include "toolkit/win32/Win32Parts.h"

namespace tavrin::ui::win32 {

std::unique_ptr<ILineEditorPart> OpenLineEditor(const std::shared_ptr<PartContext>&, ILineEditorOwner&,
                                                const LineEditorSettings&) {
    return nullptr;
}

std::unique_ptr<ITextEditorPart> CreateTextEditor(const std::shared_ptr<PartContext>&, ITextEditorOwner&,
                                                  const TextEditorSettings&) {
    return nullptr;
}

std::unique_ptr<IBrowserPart> CreateBrowser(const std::shared_ptr<PartContext>&, IBrowserOwner&, const Rect&, bool,
                                            BrowserKind) {
    return nullptr;
}

}  // namespace tavrin::ui::win32
