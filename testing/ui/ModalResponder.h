#pragma once
// Scripted answers for the modal seams of platform/ui. A test states, in order,
// the windows and questions it expects the code to put up and how to answer
// each; anything else fails the test, and so does an expectation left over at
// the end.
//
// A dialog is answered as a user answers it: the action fills its controls and
// presses one of its visible, enabled buttons (uitest::Press); without an
// action the user presses its default button, and a picker is answered by
// searching, choosing a row and pressing Select.
//
//   uitest::ModalResponder modal;
//   modal.ExpectMessage("Delete the selected item?", ui::ModalResult::mrYes);
//   modal.ExpectDialog<TfmFTPAddress>([](TfmFTPAddress& d) { ...; uitest::Press(d, "OK"); });
//   modal.ExpectPick<TfmViewCountries>("ID", countryID);
//   modal.ExpectFile("/tmp/out.rtf");
//   form.DoSomething();
//   EXPECT_EQ(modal.Asked().size(), 4);
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_Modal.h"
#include "testing/ui/UserPress.h"

#include <QComboBox>
#include <QDialog>
#include <QString>
#include <QVariant>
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

    // A dialog of class T; the action fills it and presses one of its buttons
    // (without an action the user presses its default button).
    template <class T>
    ModalResponder& ExpectDialog(std::function<void(T&)> action = {})
    {
        Expectation e{ShownItem::Kind::Dialog, std::string("dialog of class ") + T::staticMetaObject.className()};
        e.MatchDialog = [](QDialog& d) { return dynamic_cast<T*>(&d) != nullptr; };
        e.Act = [action](QDialog& d) {
            if (action)
                action(dynamic_cast<T&>(d));
            else
                PressDefault(d);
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
                PressDefault(d);
        };
        FScript.push_back(std::move(e));
        return *this;
    }

    // A dialog the user turns down: Cancel, else Close, else Esc.
    ModalResponder& RejectDialog(const QString& title = {})
    {
        return ExpectDialog(title, [](QDialog& d) { PressCancel(d); });
    }

    // A picker (a list shown modally) of class TPicker answered as a user
    // does: type the search text, press Refresh, click the row whose field
    // holds the value and press Select. A picker without the row, or without
    // a Select the user can press, fails the test.
    template <class TPicker>
    ModalResponder& ExpectPick(const QString& field, const QVariant& value, const QString& searchText = QStringLiteral("%"))
    {
        return ExpectDialog<TPicker>([field, value, searchText](TPicker& p) {
            if (ChooseRow(p, field, value, searchText))
                Press(p, QStringLiteral("Select"));
        });
    }

    // In a list window: search for the text and click the row whose field
    // holds the value; false and a failure when it is not listed.
    template <class TList>
    static bool ChooseRow(TList& list, const QString& field, const QVariant& value, const QString& searchText = QStringLiteral("%"))
    {
        list.cboSearchText->setEditText(searchText);
        if (!Press(list, QStringLiteral("Refresh")))
            return false;
        auto* rows = list.DataSource();
        if (!rows || !rows->Locate(field, value)) {
            ADD_FAILURE() << list.metaObject()->className() << " lists no row with " << field.toStdString() << " "
                          << value.toString().toStdString() << " for the search \"" << searchText.toStdString() << "\"";
            return false;
        }
        list.dbgView->selectRow(rows->RecNo() - 1);
        return true;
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
