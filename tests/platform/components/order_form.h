/*
 * Test form that CreateForm builds. Loaded and FormCreate record their order in Log. FormCreate
 * notes whether the global OrderForm already points to it, whether loading is still on and whether
 * its frame is visible. The flags start opposite to what the test expects, so an OnCreate that
 * never runs fails. Published binds Timer1 and FormCreate by name.
 */
#pragma once
// A small form of the tests' own (TOrderForm.form), made by CreateForm like
// the program's forms.

#include <string>
#include <vector>

#include "platform/components/component_class.h"
#include "platform/components/form.h"
#include "platform/components/timer.h"
#include "platform/window/window_qt.h"

#include <QWidget>

class TOrderForm;
inline TOrderForm* OrderForm = nullptr;

class TOrderForm : public TForm {
public:
    using TForm::TForm;

    TTimer* Timer1 = nullptr;
    std::vector<std::string> Log;
    bool VariableSetAtCreate = false;
    bool LoadingAtCreate = true;
    bool OnScreenAtCreate = true;

    void Loaded() override {
        Log.push_back("Loaded " + Name());
        TForm::Loaded();
    }
    void FormCreate(TObject*) {
        Log.push_back("OnCreate");
        VariableSetAtCreate = OrderForm == this;
        LoadingAtCreate = ComponentState().Contains(csLoading);
        OnScreenAtCreate = Handle()->Frame->isVisible();
    }

    static const TPublished& Published() {
        static const TPublished table = TPublished::Of<TOrderForm>("TOrderForm")
                                            .Field("Timer1", &TOrderForm::Timer1)
                                            .Method("FormCreate", &TOrderForm::FormCreate);
        return table;
    }
};
