/*
 * Loads named picture resources into image lists, images, pixmaps, actions and buttons, and checks
 * the icon lookup by file extension. In the resource tests the image list is the shared state:
 * adding calls append to it and hand back or store the position of the new image, so the expected
 * indexes depend on the order of the calls. An unknown resource name surfaces as EResNotFound, an
 * unknown graphic type as EOrvoException. The icon finder likewise keeps its file name and result
 * between calls, so its steps build on one another.
 */
#include "core/controls/FindIcon.h"
#include "core/domain/un_Exceptions.h"
#include "core/controls/un_ResourceHelper.h"
#include <QAction>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(ResourceHelper, BitmapsByNameWithoutRegardToCase)
{
    TImageList list;
    EXPECT_EQ(ResourceHelper::AddImageListFromBitmapResources(list, "save"), 0);
    EXPECT_EQ(ResourceHelper::AddImageListFromBitmapResources(list, "Cancel"), 1);
    EXPECT_FALSE(list.Image(0).isNull());
    EXPECT_EQ(list.Image(0).size(), QSize(16, 16));
    // The failed add must leave the list untouched: the two images already there plus "Stop" and
    // "Ignore" give the 4 below, and the icon after them gets index 4.
    EXPECT_THROW(ResourceHelper::AddImageListFromBitmapResources(list, "NoSuchImage"), EResNotFound);
    ResourceHelper::LoadImagelistFromBitmapResources(list, {"Stop", "Ignore"});
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(ResourceHelper::AddImageListFromIconResources(list, "GarbageTruck"), 4);
}

TEST(ResourceHelper, EveryNamedPictureLoads)
{
    // The adjacent literals join into one string, so each but the last needs its trailing space;
    // without it two names would merge into one that does not exist.
    const QStringList bmp = QString(
        "ABORT ABOUT BILLPAYALL BOLD BULLETPOINTS CALCULATE CANCEL CASCADE CENTREALIGN CHECKMARK CLEAR CLOSE COPY CSV "
        "CUSTOMER CUT DELETE DRAFTS EDIT EMAIL EXCEL EYE FAX FIND FIRST FNB FTP GLOBE GO HELP IGNORE IMPORT INBOX INFO "
        "ITALIC LAST LEFTALIGN LOCK LOGIN MANUALCOLL MINIMIZE MONEY NEW NEXT NOTEPIN NO_ENTRY OPEN OUTBOX PABX PASTE "
        "PHONESIGNAL POINTRIGHT PREVIEW PRINT PRINTSETUP PRIOR PRIORITY_HIGH PRIORITY_INDICATOR PRIORITY_LOW "
        "PRIORITY_NORMAL QUEUEJOINING REFRESH REFRESH_BLANK REFRESH_RED REPORT RIGHTALIGN SAVE SAVEDISK SCISSORS SELECT "
        "SPANNER STANDARDBANK STATUSES STOP TASK_COMPLETED TASK_INPROGRESS TASK_NOTIFICATION TASK_NOTSTARTED "
        "TASK_WAITING TILEHOR TILEVER UNCHECKED UNDERLINE UNDO UNDOALL USER USERGROUP VERSIONX VIEWLIST ZOOMIN ZOOMOUT "
        "ZOOMTO100 ZOOMTOFIT ZOOMTOWIDTH").split(' ');
    for (const QString& name : bmp) {
        QImage img;
        ResourceHelper::LoadGraphicFromResource(img, name, "BMP");
        EXPECT_FALSE(img.isNull()) << name.toStdString();
    }
    for (const char* name : {"GARBAGETRUCK", "RECYCLE"})
        EXPECT_TRUE(ResourceHelper::ResourceExists(name, "ICO")) << name;
}

TEST(ResourceHelper, PicturesTryTheTypesInTurn)
{
    QPixmap pic;
    ResourceHelper::LoadPictureFromResource(pic, "padlock_closed");     // PNG only
    EXPECT_EQ(pic.size(), QSize(32, 32));
    ResourceHelper::LoadPictureFromResource(pic, "Logo_QX", "JPG");
    EXPECT_EQ(pic.size(), QSize(240, 80));
    QImage img;
    // No type is passed and the case differs from "Logo_QX", yet the same 240 pixel wide picture
    // has to be found.
    ResourceHelper::LoadGraphicFromResource(img, "logo_qx");
    EXPECT_EQ(img.width(), 240);
    EXPECT_THROW(ResourceHelper::LoadPictureFromResource(pic, "missing_picture"), EResNotFound);
    try {
        ResourceHelper::LoadGraphicFromResource("Save", "TIFF");
        FAIL();
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), "ResourceHelper.LoadGraphicFromResource cannot create TGraphic instance for \"TIFF\"");
    }
    EXPECT_FALSE(ResourceHelper::LoadGraphicFromResource("Save", "BMP")->Graphic().isNull());
}

TEST(ResourceHelper, ChainedSettersGiveImageIndexes)
{
    TImageList list;
    QAction a1, a2;
    // The result of one call can be called again, so pairs of action and picture name chain; each
    // pair appends a picture and stores its index in the action's "ImageIndex" property.
    ResourceHelper::AddActionImages(list)(&a1, "New")(&a2, "Edit");
    EXPECT_EQ(a1.property("ImageIndex").toInt(), 0);
    EXPECT_EQ(a2.property("ImageIndex").toInt(), 1);
    EXPECT_FALSE(a2.icon().isNull());

    QPushButton b1, b2;
    QObject plain;
    // The plain QObject is passed over without using up an image. The name is loaded anew for each
    // button: b1 gets 2, b2 gets 3, and the list ends with 4 images.
    ResourceHelper::ControlImageListIndex(list)({&b1, &plain, &b2}, "Delete");
    EXPECT_EQ(b1.property("ImageIndex").toInt(), 2);
    EXPECT_EQ(b2.property("ImageIndex").toInt(), 3);
    EXPECT_FALSE(plain.property("ImageIndex").isValid());
    EXPECT_EQ(list.Count(), 4);
}

TEST(FindIcon, LooksUpByExtensionOnce)
{
    TRFindIcon finder;
    finder.SetFileName("README");
    EXPECT_EQ(finder.LastIconResult, TeiResult::eiNoExtensionIcon);
    finder.SetFileName("setup.EXE");
    EXPECT_EQ(finder.LastIconResult, TeiResult::eiExeIcon);
    finder.SetFileName("file.nosuchextensionxyz");
    EXPECT_EQ(finder.LastIconResult, TeiResult::eiDefaultIcon);
    finder.SetFileName("a.PDF");
    EXPECT_NE(finder.LastIconResult, TeiResult::eiDefaultIcon);     // a known type
    finder.SetFileName("b.pdf");
    EXPECT_EQ(finder.GetFileName(), "a.PDF");                         // same extension: no new lookup
    // A new default icon makes the finder take up an extension it has already looked up; without
    // this call the name would still read "a.PDF".
    finder.SetSmallDefaultIcon(QIcon());
    finder.SetFileName("b.pdf");
    EXPECT_EQ(finder.GetFileName(), "b.pdf");
}
