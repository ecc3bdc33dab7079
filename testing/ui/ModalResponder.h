#pragma once
// Scripted answers for the modal seams of platform/ui. A test states, in order,
// the windows and questions it expects the code to put up and how to answer
// each; anything else fails the test, and so does an expectation left over at
// the end.
//
//   uitest::ModalResponder modal;
//   modal.ExpectMessage("Delete the selected item?", ui::ModalResult::mrYes);
//   modal.ExpectDialog<TfmFTPAddress>([](TfmFTPAddress& d) { ...; d.accept(); });
//   modal.ExpectFile("/tmp/out.rtf");
//   form.DoSomething();
//   EXPECT_EQ(modal.Asked().size(), 3);
#include "platform/ui/ui_Modal.h"

#include <QDialog>
#include <QString>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace uitest {

// One window or question the code under test put up.
struct ShownItem {
    enum class Kind { Dialog, Message, File };
    Kind What = Kind::Message;
    QString Text;      // message text, dialog window title, file dialog caption
    QString ClassName; // dialog class
    QString Title;     // message box caption
    ui::MsgDlgType Type = ui::MsgDlgType::mtInformation;
    ui::MsgDlgButtons Buttons;
    ui::FileDialogRequest File;
};

class ModalResponder : public ui::Responder {
public:
    ModalResponder() : FGuard(*this) {}
    ModalResponder(const ModalResponder&) = delete;
    ModalResponder& operator=(const ModalResponder&) = delete;

    ~ModalResponder() override
    {
        for (const Expectation& e : FScript)
            ADD_FAILURE() << "Expected but never shown: " << e.Description;
    }

    // A message box with exactly this text (any text when empty).
    ModalResponder& ExpectMessage(const QString& text, ui::ModalResult answer)
    {
        Expectation e{ShownItem::Kind::Message, "message \"" + text.toStdString() + "\""};
        e.MatchMessage = [text](const ui::MessageRequest& r) { return text.isEmpty() || r.Text == text; };
        e.Answer = answer;
        FScript.push_back(std::move(e));
        return *this;
    }

    ModalResponder& ExpectMessageContaining(const QString& part, ui::ModalResult answer)
    {
        Expectation e{ShownItem::Kind::Message, "message containing \"" + part.toStdString() + "\""};
        e.MatchMessage = [part](const ui::MessageRequest& r) { return r.Text.contains(part); };
        e.Answer = answer;
        FScript.push_back(std::move(e));
        return *this;
    }

    // A dialog of class T; the action fills it and closes it (accepts it when
    // no action is given).
    template <class T>
    ModalResponder& ExpectDialog(std::function<void(T&)> action = {})
    {
        Expectation e{ShownItem::Kind::Dialog, std::string("dialog of class ") + T::staticMetaObject.className()};
        e.MatchDialog = [](QDialog& d) { return dynamic_cast<T*>(&d) != nullptr; };
        e.Act = [action](QDialog& d) {
            if (action)
                action(dynamic_cast<T&>(d));
            else
                d.accept();
        };
        FScript.push_back(std::move(e));
        return *this;
    }

    // A dialog with this window title (any dialog when empty).
    ModalResponder& ExpectDialog(const QString& title, std::function<void(QDialog&)> action = {})
    {
        Expectation e{ShownItem::Kind::Dialog, "dialog \"" + title.toStdString() + "\""};
        e.MatchDialog = [title](QDialog& d) { return title.isEmpty() || d.windowTitle() == title; };
        e.Act = [action](QDialog& d) {
            if (action)
                action(d);
            else
                d.accept();
        };
        FScript.push_back(std::move(e));
        return *this;
    }

    ModalResponder& RejectDialog(const QString& title = {})
    {
        return ExpectDialog(title, [](QDialog& d) { d.reject(); });
    }

    // A file dialog answered with this path (empty = cancelled).
    ModalResponder& ExpectFile(const QString& answer, const QString& selectedFilter = {})
    {
        Expectation e{ShownItem::Kind::File, "file dialog answered \"" + answer.toStdString() + "\""};
        e.FileAnswer = answer;
        e.SelectedFilter = selectedFilter;
        FScript.push_back(std::move(e));
        return *this;
    }

    const std::vector<ShownItem>& Asked() const { return FAsked; }
    bool Done() const { return FScript.empty(); }

    void RespondDialog(QDialog& dialog) override
    {
        uitest::ShownItem a;
        a.What = ShownItem::Kind::Dialog;
        a.Text = dialog.windowTitle();
        a.ClassName = QString::fromLatin1(dialog.metaObject()->className());
        FAsked.push_back(a);
        Expectation e;
        if (!Next(ShownItem::Kind::Dialog, "dialog " + a.ClassName.toStdString() + " \"" + a.Text.toStdString() + "\"", e))
            return dialog.reject();
        if (!e.MatchDialog(dialog)) {
            ADD_FAILURE() << "Expected " << e.Description << ", shown: dialog " << a.ClassName.toStdString() << " \""
                          << a.Text.toStdString() << "\"";
            return dialog.reject();
        }
        e.Act(dialog);
    }

    ui::ModalResult RespondMessage(const ui::MessageRequest& r) override
    {
        uitest::ShownItem a;
        a.What = ShownItem::Kind::Message;
        a.Text = r.Text;
        a.Title = r.Title;
        a.Type = r.Type;
        a.Buttons = r.Buttons;
        FAsked.push_back(a);
        Expectation e;
        if (!Next(ShownItem::Kind::Message, "message \"" + r.Text.toStdString() + "\"", e))
            return ui::ModalResult::mrCancel;
        if (!e.MatchMessage(r)) {
            ADD_FAILURE() << "Expected " << e.Description << ", shown: message \"" << r.Text.toStdString() << "\"";
            return ui::ModalResult::mrCancel;
        }
        return e.Answer;
    }

    QString RespondFile(const ui::FileDialogRequest& r, QString* selectedFilter) override
    {
        uitest::ShownItem a;
        a.What = ShownItem::Kind::File;
        a.Text = r.Caption;
        a.File = r;
        FAsked.push_back(a);
        Expectation e;
        if (!Next(ShownItem::Kind::File, "file dialog \"" + r.Caption.toStdString() + "\"", e))
            return {};
        if (selectedFilter && !e.SelectedFilter.isEmpty())
            *selectedFilter = e.SelectedFilter;
        return e.FileAnswer;
    }

private:
    struct Expectation {
        Expectation() = default;
        Expectation(ShownItem::Kind what, std::string description) : What(what), Description(std::move(description)) {}
        ShownItem::Kind What = ShownItem::Kind::Message;
        std::string Description;
        std::function<bool(const ui::MessageRequest&)> MatchMessage;
        ui::ModalResult Answer = ui::ModalResult::mrCancel;
        std::function<bool(QDialog&)> MatchDialog;
        std::function<void(QDialog&)> Act;
        QString FileAnswer;
        QString SelectedFilter;
    };

    // Takes the next expectation; false (and a failure) when the script has
    // none or expects another kind of window.
    bool Next(ShownItem::Kind kind, const std::string& shown, Expectation& e)
    {
        if (FScript.empty()) {
            ADD_FAILURE() << "Unexpected " << shown;
            return false;
        }
        e = std::move(FScript.front());
        FScript.pop_front();
        if (e.What != kind) {
            ADD_FAILURE() << "Expected " << e.Description << ", shown: " << shown;
            return false;
        }
        return true;
    }

    std::deque<Expectation> FScript;
    std::vector<ShownItem> FAsked;
    ui::ResponderGuard FGuard;
};

} // namespace uitest
