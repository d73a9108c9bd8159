#ifndef PANELSMITH_KRAPAGEGENERATOR_H
#define PANELSMITH_KRAPAGEGENERATOR_H

#include "pagegenerator.h"

class KraPageGeneratorPrivate;

// Writes a page as a Krita document (.kra): a greyscale canvas of the
// manuscript size with a white paper layer, the finished-size and
// cutting-mark layers, one group per rectangular frame of the layout and a
// preview image of the layout.
//
//     KraPageGenerator generator;
//     generator.setComicPage(page);
//     if (!generator.generate(fileName))
//         showError(generator.errorString());
//
// The document is written to a temporary file that replaces `fileName` only
// once it is complete, so a failure never destroys an existing file nor
// leaves half a document behind. A page without a layout, whose layout file
// cannot be read at the time of writing, or with a value outside the limits
// of krapagelimits.h is refused, and nothing is written.
class KraPageGenerator : public PageGenerator
{
    Q_OBJECT

public:
    KraPageGenerator();

    bool generate(const QString &fileName) override;

private:
    QSharedPointer<KraPageGeneratorPrivate> d;
};

#endif
