// Release versions: the first run of three dot-separated digit groups, compared element by element.

export type VersionTriple = [number, number, number]

export function versionTriple(text: string): VersionTriple {
  const m = /(\d+)\.(\d+)\.(\d+)/.exec(text)
  return m ? [Number(m[1]), Number(m[2]), Number(m[3])] : [0, 0, 0]
}

/** Whether the release's version is newer than the running one; equal is not newer. */
export function isNewerRelease(releaseTag: string, running: string): boolean {
  const a = versionTriple(releaseTag)
  const b = versionTriple(running)
  for (let i = 0; i < 3; i++) {
    if (a[i] !== b[i]) return a[i] > b[i]
  }
  return false
}
