/**
 * Runs `travail` once the page is idle (at the next turn of the event loop
 * where the engine has no idle callbacks). Answers what cancels it.
 */
export function auRepos(travail: () => void): () => void {
  if (typeof requestIdleCallback === "function") {
    const poignee = requestIdleCallback(() => travail());
    return () => cancelIdleCallback(poignee);
  }
  const poignee = setTimeout(travail, 0);
  return () => clearTimeout(poignee);
}
