#pragma once
// The root of the component library: TObject, TPersistent and TComponent.
//
// A component may have an owner. The owner keeps its components in creation
// order and destroys them with itself, newest first; a component destroyed
// takes itself out of the owner's list and tells it (ComponentRemoved). Destroy components
// with Free(), which runs BeforeDestruction while the whole object still
// exists (forms run OnDestroy there), then the destructor.

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/set.h"

class TComponentClass;

// Names compare this way, letters without regard to case: "Form1" and
// "FORM1" are one component, "True" and "true" one value.
bool SameText(std::string_view A, std::string_view B);

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    // Runs before the destructor chain, with the object still whole.
    virtual void BeforeDestruction() {}
    // BeforeDestruction, then delete.
    void Free();
};

class TPersistent : public TObject {};

enum TComponentStateFlag { csLoading, csDestroying, csDesigning };
using TComponentState = TSet<TComponentStateFlag>;

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    void BeforeDestruction() override;

    TComponent* Owner() const { return owner; }
    const std::string& Name() const { return name; }
    void SetName(std::string AName);

    int ComponentCount() const { return static_cast<int>(components.size()); }
    TComponent* Components(int Index) const;
    // The owned component of that name, compared without regard to case, or
    // nullptr.
    TComponent* FindComponent(std::string_view AName) const;

    TComponentState ComponentState() const { return state; }

    // The reader calls this for a component nested in another one's
    // description: controls take it as their parent window, menu items as
    // their parent item. Nothing by default.
    virtual void SetParentComponent(TComponent* Value) { (void)Value; }

    // Called once, after the description that made this component has been
    // read and its references resolved. Overrides call the base last.
    virtual void Loaded();

    // The class's entry for the form reader (name, factory, properties).
    static const TComponentClass& StaticClass();

protected:
    // Tells the owner that AComponent, one of its own, is being destroyed.
    // Nothing by default.
    virtual void ComponentRemoved(TComponent* AComponent) { (void)AComponent; }
    void SetDesigning(bool Value);
    // Frees every owned component, newest first.
    void DestroyComponents();

private:
    friend class TReader;

    TComponent* owner = nullptr;
    std::string name;
    std::vector<TComponent*> components;
    TComponentState state;
};
