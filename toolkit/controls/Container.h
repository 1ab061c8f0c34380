// Controls that hold children: Container (every child gets the inner rect), VerticalLayout,
// HorizontalLayout and TabLayout (one page at a time).
#pragma once

#include <memory>
#include <vector>

#include "toolkit/controls/Control.h"
#include "toolkit/controls/ScrollBar.h"

namespace tavrin::ui {

class CContainer : public CControl {
public:
    CContainer();
    ~CContainer() override;
    std::string_view ClassName() const override { return "ContainerUI"; }
    CContainer* AsContainer() override { return this; }
    const CContainer* AsContainer() const override { return this; }

    // Appends a child and returns it (never null for a non-null argument).
    virtual CControl* Add(std::unique_ptr<CControl> child);
    std::size_t Count() const { return items.size(); }
    CControl* ItemAt(std::size_t index) const;

    const Rect& Inset() const { return inset; }
    int ChildPadding() const { return childPadding; }
    // The rect minus inset minus the thickness of each visible scroll bar.
    Rect InnerRect() const;

    // Creates (or removes) the two scroll bars; they show only while the content overflows.
    void EnableScrollBar(bool vertical, bool horizontal);
    CScrollBar* VerticalScrollBar() const { return vScrollBar.get(); }
    CScrollBar* HorizontalScrollBar() const { return hScrollBar.get(); }

    void SetPos(const Rect& rect) override;
    void SetHost(IControlHost* newHost, CControl* newParent) override;
    CControl* FindAt(Point point) override;
    CControl* FindByName(std::string_view wanted) override;
    void ForEach(const std::function<void(CControl&)>& visit) override;
    bool SetAttribute(std::string_view attrName, std::string_view value,
                      std::vector<std::string>* problems) override;
    // A wheel scrolls the vertical bar, else the horizontal one; without bars it goes up.
    void DoEvent(const ControlEvent& event) override;
    void Paint(IPainter& painter, const Rect& invalid) override;

protected:
    // Where the children go: places them inside `inner` and answers the extent they need
    // (the overflow of that over `inner` becomes the scroll range).
    virtual Size ArrangeChildren(const Rect& inner);
    // The extent the content needs, given what ArrangeChildren answered.
    virtual Size ContentExtent(Size arranged) const { return arranged; }
    // Places a floating child at the inner top-left with its fixed size.
    void PlaceFloat(CControl& child, const Rect& inner);

    std::vector<std::unique_ptr<CControl>> items;

private:
    void UpdateScrollBars(const Rect& rect, Size needed);

    Rect inset;
    int childPadding = 0;
    std::unique_ptr<CScrollBar> vScrollBar;
    std::unique_ptr<CScrollBar> hScrollBar;
};

class CVerticalLayout : public CContainer {
public:
    std::string_view ClassName() const override { return "VerticalLayoutUI"; }

protected:
    Size ArrangeChildren(const Rect& inner) override;
};

class CHorizontalLayout : public CContainer {
public:
    std::string_view ClassName() const override { return "HorizontalLayoutUI"; }

protected:
    Size ArrangeChildren(const Rect& inner) override;
};

class CTabLayout : public CContainer {
public:
    std::string_view ClassName() const override { return "TabLayoutUI"; }
    // The first child that is visible when added becomes the current page; the later ones
    // are hidden.
    CControl* Add(std::unique_ptr<CControl> child) override;
    // Shows page `index`, hides the others and lays out again; false when out of range.
    bool SelectItem(int index);
    int CurrentIndex() const { return current; }  // from 0; -1 with no page

protected:
    Size ArrangeChildren(const Rect& inner) override;

private:
    int current = -1;
};

}  // namespace tavrin::ui
