// Opening what the program cannot open here says so instead of doing nothing.
#include "shell/base/un_ShellOpen.h"
#include "testing/ui/ModalResponder.h"
#include <gtest/gtest.h>

TEST(ShellOpen, AHelpFileThatIsNotInstalledIsNamedInAMessage)
{
    // The answer is queued before the call, because a modal message holds up OpenHelpFile until
    // something answers it.
    uitest::ModalResponder modal;
    modal.ExpectMessage(QStringLiteral("The help file \"no_such_help.chm\" is not installed with the program."), ui::ModalResult::mrOk);
    EXPECT_FALSE(TShellOpen::OpenHelpFile(QStringLiteral("no_such_help.chm")));
}

TEST(ShellOpen, AnAddressNothingCanOpenIsShownForABrowserOfTheUsersOwn)
{
    uitest::ModalResponder modal;
    // The expected text ends with the address exactly as it was passed in, on a line of its own
    // after the CR LF.
    modal.ExpectMessage(QStringLiteral("No program on this computer opens this address; open it in a web browser:\r\nnot a url"),
                        ui::ModalResult::mrOk);
    EXPECT_FALSE(TShellOpen::OpenURL(QStringLiteral("not a url")));
}
