#pragma once
// The generic REST wrapper the web-service clients stand on: one REST client,
// one request bound to it and to one response, and one authenticator, all
// owned by the wrapper. Nothing else is configured here: base URL, headers,
// time-outs and credentials are the caller's.
#include "net_Rest.h"
#include <memory>

enum class TExecAsyncResult { Undetermined = 0, Success = 1, Error = 2, TimedOut = 3 };

class EOrvoRestBaseException : public rtl::Exception {
public:
    using rtl::Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EOrvoRestBaseException"); }
};

// The carried objects are references; the exception does not own them.
class EOrvoRestClientException : public EOrvoRestBaseException {
public:
    EOrvoRestClientException(const QString& Msg, net::TRestClient* AClient) : EOrvoRestBaseException(Msg), FClient(AClient) {}
    QString ClassName() const override { return QStringLiteral("EOrvoRestClientException"); }
    net::TRestClient* Client() const { return FClient; }

private:
    net::TRestClient* FClient;
};

class EOrvoRestRequestException : public EOrvoRestBaseException {
public:
    EOrvoRestRequestException(const QString& Msg, net::TRestRequest* ARequest) : EOrvoRestBaseException(Msg), FRequest(ARequest) {}
    QString ClassName() const override { return QStringLiteral("EOrvoRestRequestException"); }
    net::TRestRequest* Request() const { return FRequest; }

private:
    net::TRestRequest* FRequest;
};

class EOrvoRestResponseException : public EOrvoRestBaseException {
public:
    EOrvoRestResponseException(const QString& Msg, net::TRestResponse* AResponse) : EOrvoRestBaseException(Msg), FResponse(AResponse) {}
    QString ClassName() const override { return QStringLiteral("EOrvoRestResponseException"); }
    net::TRestResponse* Response() const { return FResponse; }

private:
    net::TRestResponse* FResponse;
};

// Reaches the HTTP layer of a REST client. Never raises: "not available" is
// a null pointer or version None.
class RestUtils {
public:
    RestUtils() = delete;
    static net::THTTPClient* GetHTTPClient(net::TRestClient* AClient) noexcept;
    static net::THTTPProtocolVersion GetHTTPProtocolVersion(net::TRestClient* AClient) noexcept;
    static void SetHTTPProtocolVersion(net::TRestClient* AClient, net::THTTPProtocolVersion AVersion) noexcept;
};

// Runs the request on a worker and waits, keeping the event loop alive, for at
// most ATimeOut ms (all four time-outs are set to it). Never raises.
TExecAsyncResult OrvoRestExecAsync(net::TRestClient& AClient, net::TRestRequest& ARequest, int ATimeOut);

template <class T>
class TOrvoRest {
public:
    TOrvoRest()
        : FClient(std::make_unique<net::TRestClient>()), FRequest(std::make_unique<net::TRestRequest>()),
          FResponse(std::make_unique<net::TRestResponse>()), FAuthenticator(std::make_unique<T>())
    {
        FRequest->Client = FClient.get();
        FRequest->Response = FResponse.get();
        FClient->Authenticator = FAuthenticator.get();
    }
    ~TOrvoRest()
    {
        FClient.reset();
        FRequest.reset();
        FResponse.reset();
        FAuthenticator.reset();
    }
    TOrvoRest(const TOrvoRest&) = delete;
    TOrvoRest& operator=(const TOrvoRest&) = delete;

    net::TRestClient* Client() const { return FClient.get(); }
    net::TRestRequest* Request() const { return FRequest.get(); }
    net::TRestResponse* Response() const { return FResponse.get(); }
    T* Authenticator() const { return FAuthenticator.get(); }

    // The events live on the client and the request; the wrapper keeps no copy.
    const net::THTTPProtocolErrorEvent& OnClientHTTPProtocolError() const { return FClient->OnHTTPProtocolError; }
    void SetOnClientHTTPProtocolError(net::THTTPProtocolErrorEvent e) { FClient->OnHTTPProtocolError = std::move(e); }
    const net::THTTPProtocolErrorEvent& OnRequestHTTPProtocolError() const { return FRequest->OnHTTPProtocolError; }
    void SetOnRequestHTTPProtocolError(net::THTTPProtocolErrorEvent e) { FRequest->OnHTTPProtocolError = std::move(e); }

    net::THTTPProtocolVersion ProtocolVersion() const { return RestUtils::GetHTTPProtocolVersion(FClient.get()); }
    void SetProtocolVersion(net::THTTPProtocolVersion v) { RestUtils::SetHTTPProtocolVersion(FClient.get(), v); }

    net::THTTPClient* GetHTTPClient() const { return RestUtils::GetHTTPClient(FClient.get()); }

    TExecAsyncResult ExecAsync(int ATimeOut) { return OrvoRestExecAsync(*FClient, *FRequest, ATimeOut); }

private:
    std::unique_ptr<net::TRestClient> FClient;
    std::unique_ptr<net::TRestRequest> FRequest;
    std::unique_ptr<net::TRestResponse> FResponse;
    std::unique_ptr<T> FAuthenticator;
};
