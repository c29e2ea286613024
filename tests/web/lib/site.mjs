// The site as served: the headers `scripts/web serve` sends besides the files (the policy itself
// is in the page), and which requests are the site's own.
export const kSiteHeaders = { 'X-Content-Type-Options': 'nosniff' };

// The origins the page may reach: the site's and the configured ad hosts' (from `set=` query
// settings adConfigHost and adFeedHost that name an http(s) base).
export function allowedOrigins(siteOrigin, query = {}) {
  const allowed = new Set([siteOrigin]);
  for (const s of [].concat(query.set || [])) {
    const m = /^(adConfigHost|adFeedHost)=(https?:\/\/.+)$/.exec(s);
    if (m) allowed.add(new URL(m[2]).origin);
  }
  return allowed;
}

// The requests of `requests` ({url}) that leave the allowed origins; data: and blob: URLs stay in
// the page.
export function outsideRequests(requests, allowed) {
  return requests.filter(({ url }) => {
    const u = new URL(url);
    if (u.protocol === 'data:' || u.protocol === 'blob:') return false;
    return !allowed.has(u.origin);
  });
}
