// Stand-in of the meat-traceability library: posts one order's XML to the service address
// with the login and password as basic authentication and returns the service's answer
// ("FALHA ..." when the service could not be reached or answered an HTTP error).
#include <curl/curl.h>
#include <string>

namespace {

// Owns the text envioXML() returns: the pointer holds until the same thread calls again, and the
// caller must not free it. Each thread has its own.
thread_local std::string answer;

size_t collect(char* data, size_t size, size_t count, void* user)
{
    auto* s = static_cast<std::string*>(user);
    // Caps the answer at 8 MiB. Taking fewer bytes than offered makes libcurl stop the transfer
    // with a write error, which the caller sees as "FALHA: ...".
    if (s->size() + size * count > (8u << 20))
        return 0;
    s->append(data, size * count);
    return size * count;
}

} // namespace

extern "C" __attribute__((visibility("default"))) const char* envioXML(const char* url, const char* xml,
                                                                       const char* login, const char* senha)
{
    answer.clear();
    CURL* c = curl_easy_init();
    if (!c) {
        answer = "FALHA: cliente HTTP indisponível";
        return answer.c_str();
    }
    std::string body;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/xml; charset=utf-8");
    curl_easy_setopt(c, CURLOPT_URL, url ? url : "");
    // Keeps libcurl from using signals for its timeouts, which could disturb a host program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(c, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, 10000L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, 30000L);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    // Also turns the request into a POST. libcurl keeps the pointer without copying, so xml must
    // stay valid until the transfer ends; the header list likewise is freed only afterwards.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, xml ? xml : "");
    curl_easy_setopt(c, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
    curl_easy_setopt(c, CURLOPT_USERNAME, login ? login : "");
    curl_easy_setopt(c, CURLOPT_PASSWORD, senha ? senha : "");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    const CURLcode rc = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(c);
    // The transfer's own failure comes first, since status may then still be 0. Redirects are not
    // followed, so a 302 is a failure too; a 404 with body "x" gives "FALHA: HTTP 404 x".
    if (rc != CURLE_OK)
        answer = std::string("FALHA: ") + curl_easy_strerror(rc);
    else if (status < 200 || status >= 300)
        answer = "FALHA: HTTP " + std::to_string(status) + " " + body;
    else
        answer = body;
    return answer.c_str();
}
