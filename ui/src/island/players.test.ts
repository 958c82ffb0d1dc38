import { describe, expect, it } from 'vitest'
import { idleLine, playerDisplayName } from './players'

describe('player display names', () => {
  it.each([
    ['netease', '网易云音乐'],
    ['spotify', 'Spotify'],
    ['apple', 'Apple Music'],
    ['qqmusic', 'QQ音乐'],
    ['kugou', '酷狗音乐'],
    ['echo', 'Echo Music'],
    ['winamp', '未知平台'],
    ['toString', '未知平台'],
  ])('%s shows as %s', (p, name) => expect(playerDisplayName(p)).toBe(name))

  it('writes the idle line', () => expect(idleLine('Spotify')).toBe('未在播放歌曲 - Spotify'))
})
