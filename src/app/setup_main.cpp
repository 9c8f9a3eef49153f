// dovra-setup <folder> [--demo]: creates a fresh installation folder.
#include "Installation.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // Every "--demo" is removed wherever it stands, so the flag may come before or after the
    // folder.
    const bool demo = args.removeAll(QStringLiteral("--demo")) > 0;
    // Exactly one argument must remain, and an argument starting with '-' is refused as an option
    // rather than taken as a folder.
    if (args.size() != 1 || args[0].startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "사용법: dovra-setup <설치 폴더> [--demo]\n");
        return 2;
    }
    QString message;
    auto result = dovra::Installation::create(args[0], demo, &message);
    std::fprintf(result == dovra::Installation::Result::Created ? stdout : stderr, "%s\n",
                 message.toUtf8().constData());
    // Exit codes: 0 created, 3 already installed, 1 failed or any other result.
    switch (result) {
    case dovra::Installation::Result::Created: return 0;
    case dovra::Installation::Result::AlreadyInstalled: return 3;
    case dovra::Installation::Result::Failed: return 1;
    }
    return 1;
}
