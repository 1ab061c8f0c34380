#include "toolkit/markup/MarkupBuilder.h"

#include <pugixml.hpp>

#include "toolkit/controls/Button.h"
#include "toolkit/controls/Container.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/RichEdit.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/ScrollBar.h"
#include "toolkit/controls/WebBrowser.h"

namespace tavrin::ui {
namespace {

template <typename T>
std::unique_ptr<CControl> Make() {
    return std::make_unique<T>();
}

std::unique_ptr<CControl> MakeScrollBar() { return std::make_unique<CScrollBar>(false); }

constexpr MarkupElement MARKUP_ELEMENTS[] = {
    {"Window", ElementKind::Window, nullptr},
    {"Font", ElementKind::Font, nullptr},
    {"Default", ElementKind::Default, nullptr},
    {"Control", ElementKind::Control, &Make<CControl>},
    {"Container", ElementKind::Control, &Make<CContainer>},
    {"VerticalLayout", ElementKind::Control, &Make<CVerticalLayout>},
    {"HorizontalLayout", ElementKind::Control, &Make<CHorizontalLayout>},
    {"TabLayout", ElementKind::Control, &Make<CTabLayout>},
    {"Label", ElementKind::Control, &Make<CLabel>},
    {"Text", ElementKind::Control, &Make<CText>},
    {"Button", ElementKind::Control, &Make<CButton>},
    {"Option", ElementKind::Control, &Make<COption>},
    {"Edit", ElementKind::Control, &Make<CEdit>},
    {"RichEdit", ElementKind::Control, &Make<CRichEdit>},
    {"WebBrowser", ElementKind::Control, &Make<CWebBrowser>},
    {"ScrollBar", ElementKind::Control, &MakeScrollBar},
};

class CBuilder {
public:
    explicit CBuilder(LayoutBuild& out) : build(out), doc(out.document) {}

    void Run(const pugi::xml_node& windowNode) {
        ReadWindowChildren(windowNode);
        if (!build.Ok()) return;
        ReadWindowAttributes(windowNode);
        for (pugi::xml_node child : windowNode.children()) {
            if (child.type() != pugi::node_element) continue;
            const MarkupElement* element = FindMarkupElement(child.name());
            if (element == nullptr || element->kind != ElementKind::Control) continue;
            std::unique_ptr<CControl> control;
            BuildControl(child, 1, nullptr, &control);
            if (!build.Ok()) return;
            if (!doc.root) {
                doc.root = std::move(control);
            } else {
                doc.diagnostics.push_back("<" + std::string(child.name()) +
                                          ">: control after the root control ignored");
            }
        }
        if (!doc.root) Fail(LayoutError::NoControl, "<Window> holds no control element");
    }

private:
    void Fail(LayoutError error, std::string message) {
        if (!build.Ok()) return;
        build.error = error;
        build.message = std::move(message);
    }

    void ReadWindowChildren(const pugi::xml_node& windowNode) {
        for (pugi::xml_node child : windowNode.children()) {
            if (child.type() != pugi::node_element) continue;
            const MarkupElement* element = FindMarkupElement(child.name());
            if (element == nullptr) {
                return Fail(LayoutError::UnknownElement,
                            "unknown element <" + std::string(child.name()) + ">");
            }
            if (element->kind == ElementKind::Window) {
                return Fail(LayoutError::UnknownElement, "<Window> inside <Window>");
            }
            if (element->kind == ElementKind::Font) ReadFont(child);
            if (element->kind == ElementKind::Default) ReadDefault(child);
        }
    }

    void Unknown(std::string_view element, std::string_view attribute) {
        doc.diagnostics.push_back("<" + std::string(element) + ">: unknown attribute '" +
                                  std::string(attribute) + "'");
    }

    void ReadFont(const pugi::xml_node& node) {
        FontStyle font;
        bool isDefault = false;
        for (pugi::xml_attribute attr : node.attributes()) {
            std::string_view name = attr.name();
            std::string_view value = attr.value();
            if (name == "name") font.name = std::string(value);
            else if (name == "size") font.size = std::max(0, ParseInt(value));
            else if (name == "bold") font.bold = ParseBool(value);
            else if (name == "underline") font.underline = ParseBool(value);
            else if (name == "italic") font.italic = ParseBool(value);
            else if (name == "default") isDefault = ParseBool(value);
            else Unknown("Font", name);
        }
        if (isDefault) doc.defaultFont = static_cast<int>(doc.fonts.size());
        doc.fonts.push_back(std::move(font));
    }

    void ReadDefault(const pugi::xml_node& node) {
        std::string name;
        std::string value;
        for (pugi::xml_attribute attr : node.attributes()) {
            std::string_view attrName = attr.name();
            if (attrName == "name") name = attr.value();
            else if (attrName == "value") value = attr.value();
            else Unknown("Default", attrName);
        }
        if (name.empty()) {
            doc.diagnostics.push_back("<Default>: no name, ignored");
            return;
        }
        doc.defaults[name] = std::move(value);
    }

    void ReadWindowAttributes(const pugi::xml_node& node) {
        WindowAttributes& w = doc.window;
        for (pugi::xml_attribute attr : node.attributes()) {
            std::string_view name = attr.name();
            std::string_view value = attr.value();
            if (name == "size") w.size = ParseSize(value);
            else if (name == "caption") w.caption = ParseRect(value);
            else if (name == "sizebox") w.sizeBox = ParseRect(value);
            else if (name == "mininfo") w.minInfo = ParseSize(value);
            else if (name == "roundcorner") w.roundCorner = ParseSize(value);
            else Unknown("Window", name);
        }
    }

    void ApplyDefaults(CControl& control, std::string_view elementName) {
        auto it = doc.defaults.find(std::string(elementName));
        if (it != doc.defaults.end()) {
            ApplyAttributeList(control, elementName, it->second, doc.diagnostics);
        }
    }

    // Create, build and add the children, add to the parent, the Default list, then the
    // element's own attributes in document order. A root control goes to `rootOut`.
    void BuildControl(const pugi::xml_node& node, int depth, CContainer* parent,
                      std::unique_ptr<CControl>* rootOut) {
        if (depth > MARKUP_DEPTH_LIMIT) {
            return Fail(LayoutError::TooDeep, "elements nested too deeply");
        }
        std::string_view elementName = node.name();
        const MarkupElement* element = FindMarkupElement(elementName);
        if (element == nullptr) {
            return Fail(LayoutError::UnknownElement,
                        "unknown element <" + std::string(elementName) + ">");
        }
        if (element->kind == ElementKind::Window) {
            return Fail(LayoutError::UnknownElement, "<Window> inside a control");
        }
        if (element->kind != ElementKind::Control) {
            doc.diagnostics.push_back("<" + std::string(elementName) +
                                      "> inside a control ignored");
            return;
        }
        std::unique_ptr<CControl> owned = element->make();
        CControl* control = owned.get();
        CContainer* container = control->AsContainer();
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            if (container == nullptr) {
                doc.diagnostics.push_back("<" + std::string(child.name()) + "> inside <" +
                                          std::string(elementName) + ">, not a container, ignored");
                continue;
            }
            BuildControl(child, depth + 1, container, nullptr);
            if (!build.Ok()) return;
        }
        if (parent != nullptr) {
            parent->Add(std::move(owned));
        } else {
            *rootOut = std::move(owned);
        }
        ApplyDefaults(*control, elementName);
        std::vector<std::string> problems;
        for (pugi::xml_attribute attr : node.attributes()) {
            if (!control->SetAttribute(attr.name(), attr.value(), &problems)) {
                Unknown(elementName, attr.name());
            }
        }
        for (std::string& problem : problems) {
            doc.diagnostics.push_back("<" + std::string(elementName) + ">: " + problem);
        }
        if (container != nullptr) StyleScrollBars(*container);
    }

    void StyleScrollBars(CContainer& container) {
        if (CScrollBar* bar = container.VerticalScrollBar()) ApplyDefaults(*bar, "VScrollBar");
        if (CScrollBar* bar = container.HorizontalScrollBar()) ApplyDefaults(*bar, "HScrollBar");
    }

    LayoutBuild& build;
    LayoutDocument& doc;
};

}  // namespace

std::span<const MarkupElement> MarkupElements() { return MARKUP_ELEMENTS; }

const MarkupElement* FindMarkupElement(std::string_view name) {
    for (const MarkupElement& element : MARKUP_ELEMENTS) {
        if (element.name == name) return &element;
    }
    return nullptr;
}

void ApplyAttributeList(CControl& control, std::string_view elementName, std::string_view list,
                        std::vector<std::string>& diagnostics) {
    AttributeListParse parsed = ParseAttributeList(list);
    std::vector<std::string> problems;
    for (const auto& [name, value] : parsed.pairs) {
        if (!control.SetAttribute(name, value, &problems)) {
            diagnostics.push_back("<Default name=\"" + std::string(elementName) +
                                  "\">: unknown attribute '" + name + "'");
        }
    }
    for (std::string& problem : problems) {
        diagnostics.push_back("<Default name=\"" + std::string(elementName) + "\">: " + problem);
    }
    if (!parsed.ok) {
        diagnostics.push_back("<Default name=\"" + std::string(elementName) +
                              "\">: malformed attribute list");
    }
}

LayoutBuild BuildLayout(std::span<const unsigned char> xml) {
    LayoutBuild build;
    pugi::xml_document doc;
    pugi::xml_parse_result parsed =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        build.error = LayoutError::BadXml;
        build.message = std::string("bad XML: ") + parsed.description() + " at offset " +
                        std::to_string(parsed.offset);
        return build;
    }
    pugi::xml_node windowNode = doc.document_element();
    if (!windowNode || std::string_view(windowNode.name()) != "Window") {
        build.error = LayoutError::NotWindow;
        build.message = "the root element is not <Window>";
        return build;
    }
    CBuilder(build).Run(windowNode);
    if (!build.Ok()) build.document.root.reset();
    return build;
}

LayoutBuild BuildLayout(std::string_view xml) {
    return BuildLayout(std::span<const unsigned char>(
        reinterpret_cast<const unsigned char*>(xml.data()), xml.size()));
}

}  // namespace tavrin::ui
