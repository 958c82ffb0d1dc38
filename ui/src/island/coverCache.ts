/** Covers of tracks already seen, so a returning track does not ask the host again. */
export class CoverCache {
  private readonly entries = new Map<string, string>()
  constructor(private readonly limit = 50) {}

  get(key: string): string | undefined {
    return this.entries.get(key)
  }

  /** Empties the cache first when it already holds more than the limit. */
  set(key: string, url: string): void {
    if (this.entries.size > this.limit) this.entries.clear()
    this.entries.set(key, url)
  }

  get size(): number {
    return this.entries.size
  }
}

export const trackKey = (title: string, artist: string) => (artist === '' ? title : `${title} - ${artist}`)
