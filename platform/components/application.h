#pragma once
// The application object: makes the forms, runs the message loop, and shows
// errors that escape event handlers.

#include <exception>
#include <string>

#include "platform/components/component.h"
#include "platform/components/component_class.h"
#include "platform/components/events.h"
#include "platform/components/form_reader.h"

class TCustomForm;

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // Connects to the display; the first call does the work. Without a
    // display the process says so on stderr and exits with status 1. The
    // program's identity (SetProgramIdentity) is taken from here on.
    void Initialize();

    // Makes a form of class T owned by the application, in the classic order:
    // the object exists and Reference is set, then its description
    // ("FORM"/<class>) is read (components, properties, references, Loaded),
    // then OnCreate runs, then the form is shown if Visible. The first form
    // made becomes the main form.
    template <typename T> void CreateForm(T*& Reference) {
        Initialize();
        T* form = new T(this);
        Reference = form;
        adopt(*form);
        ReadComponentResource(*form, T::Published());
        form->DoCreate();
        showIfVisible(*form);
    }

    TCustomForm* MainForm() const { return mainForm; }

    // Shows the main form and handles messages until Terminate is called or
    // the main form is closed. The loop only ends between messages, never
    // inside a handler. Then the windows are hidden and the forms freed,
    // newest first (the main form's OnDestroy runs then).
    void Run();
    // Handles every message that is waiting, then returns.
    void ProcessMessages();
    void Terminate();
    bool Terminated() const { return terminated; }

    // The program file's name up to its first dot, first letter capital and
    // the others small: "quadrel4" -> "Quadrel4".
    std::string Title() const;

    // Sees every queued input message and WM_SYSCOMMAND for every window
    // before it is dispatched; Handled = true swallows it.
    TMessageEvent OnMessage;

    // The default error report for the exception being handled (call from a
    // catch block): ShowException, and the loop goes on.
    void HandleException(TObject* Sender);
    // A message box titled Title(), error icon, one OK button, showing the
    // message with a full stop added unless it ends in '.' or a character
    // that sorts before it.
    void ShowException(const std::exception& E);

protected:
    // A form that goes is no longer the main form.
    void ComponentRemoved(TComponent* AComponent) override;

private:
    void adopt(TCustomForm& form);
    void showIfVisible(TCustomForm& form);

    TCustomForm* mainForm = nullptr;
    bool terminated = false;
    bool initialized = false;
};

extern TApplication* const Application;
