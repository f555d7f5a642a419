#include "SSLSocketImplExtendSample.h"

#include "cert/CertManager.h"
#include "cert/KeyStoreException.h"
#include "cert/SSLException.h"
#include "cert/VelmironSSLSocketFactory.h"
#include "cert/VelmironTrustManager.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "ldap/LDAPSearchResults.h"
#include "preferences/Preferences.h"
#include "samples/SampleSettings.h"
#include "samples/cert/VelmironTrustManagerOld.h"
#include "samples/connection/HandShakeListenerList.h"
#include "samples/connection/HandShakeListenerObject.h"
#include "samples/connection/SSLSocketImplExtend.h"
#include "samples/connection/SocketLdapSession.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/encrypter/EncrypterException.h"

#include <QScopeGuard>
#include <QTextStream>

namespace ombrel::samples::connection {

namespace {

// A saved key-store password; one that cannot be read back gives the role's default.
QString tlsSampleStorePassword(bool trusted)
{
    try {
        return trusted ? singletons::ReadWriteFileSingleton::getServerKeyStorePassword()
                       : singletons::ReadWriteFileSingleton::getClientKeyStorePassword();
    } catch (const util::encrypter::EncrypterException &) {
        return trusted ? preferences::Preferences::defaultServerKeyStorePassword()
                       : preferences::Preferences::defaultClientKeyStorePassword();
    }
}

} // namespace

int SSLSocketImplExtendSample::main(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.size() != 4) {
        out << "Usage:   ombrel --sample SSLSocketImplExtend <host name[:port]> <login dn> <password> <search base>\n"
            << "Example: ombrel --sample SSLSocketImplExtend ldap.example.test:636 \"cn=admin,dc=example,dc=test\" -"
               " \"dc=example,dc=test\""
            << Qt::endl;
        return 1;
    }
    const auto host = SampleSettings::hostAndPort(arguments.at(0), 636);
    if (!host) {
        err << "Error: the port after the host name must be a number from 1 to 65535" << Qt::endl;
        return 1;
    }
    const QByteArray password = SampleSettings::passwordArgument(arguments.at(2)).toUtf8();

    // Progress of the connect, as the connection window would show it.
    ombrel::connection::OmbrelConnection progress([&out](int step, bool, bool, const QString &message) {
        if (!message.isEmpty())
            out << "[" << step << "] " << message << Qt::endl;
    });
    std::shared_ptr<HandShakeListenerObject> listener;
    const auto forgetListener = qScopeGuard([&listener] {
        if (listener)
            HandShakeListenerList::remove(listener);
    });
    try {
        ombrel::cert::CertManager::getCacertTypeAndLocation();
        const auto factory = ombrel::cert::VelmironSSLSocketFactory::init(
            ombrel::cert::CertManager::serverCacertLocationStatic,
            ombrel::cert::CertManager::clientCacertLocationStatic, tlsSampleStorePassword(true),
            tlsSampleStorePassword(false), ombrel::cert::CertManager::serverCacertTypeStatic,
            ombrel::cert::CertManager::clientCacertTypeStatic, false, true, &progress, false);
        // The accepted certificate goes to a listener object that is told when the handshake completes.
        cert::VelmironTrustManagerOld trustManager(
            std::shared_ptr<ombrel::cert::VelmironTrustManager>(factory, &factory->trustManager()),
            [&](const QByteArray &certificate) {
                listener = std::make_shared<HandShakeListenerObject>(
                    certificate, false, &progress, false, [&out, &host](const QByteArray &, bool, bool) {
                        out << "Secured connection to " << host->host << ':' << host->port << Qt::endl;
                    });
                HandShakeListenerList::add(listener);
            });
        SSLContext context;
        context.settings = factory->tlsSettings();
        context.trust = [&trustManager](const QList<QByteArray> &chain, const QString &peerHost, int peerPort) {
            trustManager.checkServerTrusted(chain, QStringLiteral("RSA"), peerHost, peerPort);
        };

        auto socket = std::make_shared<SSLSocketImplExtend>(context, false, true, &progress);
        socket->connect(host->host, host->port);
        socket->startHandshake();
        out << "Protocol: " << socket->getProtocol() << Qt::endl;

        SocketLdapSession session(socket);
        session.bind(arguments.at(1), password);
        auto results = session.search(arguments.at(3), ldap::LDAPConnection::SCOPE_ONE,
                                      QStringLiteral("(objectClass=*)"), {QStringLiteral("1.1")});
        while (results->hasMore())
            out << results->next().getDN() << '\n';
        out.flush();
        session.close();
        socket->close();
        return 0;
    } catch (const std::exception &e) {
        const QString message = util::messageOf(e);
        err << "Error: " << (message.isEmpty() ? QString::fromUtf8(e.what()) : message) << Qt::endl;
        return 1;
    }
}

} // namespace ombrel::samples::connection
