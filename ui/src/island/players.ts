import type { Translate } from './phrase'

/** Players the island can name; any other is an unknown one. */
const PLAYERS = ['netease', 'spotify', 'apple', 'qqmusic', 'kugou', 'echo'] as const

export function playerDisplayName(player: string, t: Translate): string {
  return (PLAYERS as readonly string[]).includes(player) ? t(`players.${player}`) : t('players.unknown')
}

export const idleLine = (displayName: string, t: Translate) => t('music.idleLine', { player: displayName })

/** What the music view is drawn from: the player's report, in no language. */
export interface MusicReport {
  /** "title - artist" of the track reported now; null while none is. */
  track: string | null
  /** The last track reported: it stays in the view after the player stops. */
  last: { title: string; artist: string } | null
  /** The target player, named while no track plays. */
  player: string
}

/** The music view's texts in the current language. */
export function musicTexts(m: MusicReport, t: Translate) {
  const player = playerDisplayName(m.player, t)
  return {
    lineText: m.track ?? idleLine(player, t),
    title: m.last ? m.last.title : t('music.idleTitle'),
    artist: m.last ? m.last.artist || t('music.unknownArtist') : player,
  }
}

export type MusicTexts = ReturnType<typeof musicTexts>
