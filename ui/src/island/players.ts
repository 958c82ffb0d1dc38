const DISPLAY_NAMES: Record<string, string> = {
  netease: '网易云音乐',
  spotify: 'Spotify',
  apple: 'Apple Music',
  qqmusic: 'QQ音乐',
  kugou: '酷狗音乐',
  echo: 'Echo Music',
}

export function playerDisplayName(player: string): string {
  return Object.hasOwn(DISPLAY_NAMES, player) ? DISPLAY_NAMES[player] : '未知平台'
}

export const idleLine = (displayName: string) => `未在播放歌曲 - ${displayName}`
