#pragma once
// The program's named pictures (toolbar and menu images, icons, logos), kept
// as Qt resources ":/orvo/<TYPE>/<NAME>" with TYPE one of BMP, ICO, JPG, PNG,
// GIF. Names are matched without regard to case.
#include "platform/rtl/Exception.h"
#include <QIcon>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;

// A named resource of the wanted type does not exist.
class EResNotFound : public rtl::Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EResNotFound"); }
};

// An ordered list of images shared by the buttons and actions of a window.
class TImageList {
public:
    explicit TImageList(QSize ImageSize = QSize(16, 16)) : FSize(ImageSize) {}
    int Add(const QImage& Image);          // returns the new index
    int Count() const { return int(FImages.size()); }
    QImage Image(int Index) const;         // null outside the list
    QIcon Icon(int Index) const;
    QSize ImageSize() const { return FSize; }
    void Clear() { FImages.clear(); }

private:
    QSize FSize;
    QList<QImage> FImages;
};

class IGraphicContainer {
public:
    virtual ~IGraphicContainer() = default;
    virtual QImage& Graphic() = 0;
};
using IGraphicContainerPtr = std::shared_ptr<IGraphicContainer>;

class TGraphicContainer : public IGraphicContainer {
public:
    QImage& Graphic() override { return FGraphic; }

private:
    QImage FGraphic;
};

// Chainable setters: each call returns the setter for the next call.
class TSetActionImageResourceFunc {
public:
    explicit TSetActionImageResourceFunc(TImageList& AnImageList) : FImageList(&AnImageList) {}
    // Adds the "BMP" resource, gives the action its icon and its "ImageIndex" property.
    const TSetActionImageResourceFunc& operator()(QAction* Action, const QString& ResourceName) const;

private:
    TImageList* FImageList;
};

class TItemSetterFunction {
public:
    explicit TItemSetterFunction(TImageList& AnImageList) : FImageList(&AnImageList) {}
    // Every object with an "icon" or "ImageIndex" property gets the "BMP" resource,
    // added once per object, as its icon and "ImageIndex".
    const TItemSetterFunction& operator()(const QList<QObject*>& Components, const QString& ResourceName) const;

private:
    TImageList* FImageList;
};

class ResourceHelper {
public:
    ResourceHelper() = delete;

    // Empty type: "BMP", "JPG", "GIF", "PNG" in turn, moving on only when not found.
    static void LoadGraphicFromResource(QImage& AGraphic, const QString& AResName, const QString& AResType = {});
    // Types other than BMP, JPG, GIF and PNG raise EOrvoException.
    static IGraphicContainerPtr LoadGraphicFromResource(const QString& AResName, const QString& AResType);

    static int AddImageListFromBitmapResources(TImageList& AnImageList, const QString& AResource);
    static int AddImageListFromIconResources(TImageList& AnImageList, const QString& AResource);
    static void LoadImagelistFromBitmapResources(TImageList& AnImageList, const QStringList& AResources);

    static void LoadPictureFromResource(QPixmap& APicture, const QString& AResName);
    static void LoadPictureFromResource(QPixmap& APicture, const QString& AResName, const QString& AResType);

    static TSetActionImageResourceFunc AddActionImages(TImageList& AnImageList);
    static TItemSetterFunction ControlImageListIndex(TImageList& AnImageList);

    // Whether the program holds the resource.
    static bool ResourceExists(const QString& AResName, const QString& AResType);
};
